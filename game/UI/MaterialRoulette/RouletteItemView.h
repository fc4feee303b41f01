#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Image;
class Text;
class Texture2D;
} // namespace engine

namespace Tumblewick {

// One card of the roulette strip: the material's icon, its chance and a tier-coloured background.
class RouletteItemView : public engine::Component {
public:
    // The percent reads "{0}%" rounded half to even (12.5 shows 12%); unset parts are skipped.
    void Set(std::shared_ptr<const engine::Texture2D> sprite, float percent, engine::Color color);

    void Awake() override;

    static void RegisterFields(engine::FieldRegistry<RouletteItemView>& r);

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _percentText;
    // The card's own image when unset.
    engine::Ref<engine::Image> _background;
};

} // namespace Tumblewick
