/*
 * Fills one card of the strip with whatever the caller passes in; it works out no odds or colours
 * itself. Awake settles the background reference, which Set then uses for the tier colour.
 */
#include "game/UI/MaterialRoulette/RouletteItemView.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Tumblewick {

void RouletteItemView::RegisterFields(engine::FieldRegistry<RouletteItemView>& r) {
    r.Field("icon", &RouletteItemView::_icon)
        .Field("_percentText", &RouletteItemView::_percentText)
        .Field("background", &RouletteItemView::_background);
}

void RouletteItemView::Awake() {
    // An assigned background wins; the lookup only fills an empty reference.
    if (!_background)
        _background = gameObject().GetComponent<engine::Image>();
}

void RouletteItemView::Set(std::shared_ptr<const engine::Texture2D> sprite, float percent, engine::Color color) {
    if (engine::Image* icon = _icon.Get())
        icon->SetSprite(std::move(sprite));
    if (engine::Text* text = _percentText.Get()) {
        // A negative percent shows as 0%. The conversion to an integer keeps decimals out of the
        // text, so 33.3 reads 33%.
        const double rounded = std::nearbyint(static_cast<double>(std::max(percent, 0.0f)));
        text->SetText(engine::Format("{0}%", static_cast<int64_t>(rounded)));
    }
    if (engine::Image* background = _background.Get())
        background->SetColor(color);
}

} // namespace Tumblewick
