#pragma once

#include "engine/core/Color.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "game/RagDoll/Materials/Tier.h"

#include <vector>

namespace Tumblewick {

// Designer table of a UI colour per rarity tier.
class MaterialColorsByTier : public engine::DataAsset {
public:
    // The tier's colour (clamped into the table), its alpha filled in from the fallback when it is 0.
    [[nodiscard]] engine::Color GetColor(Tier tier) const;
    // source's RGB with source's alpha if above 0, else the fallback's if above 0, else 1.
    [[nodiscard]] static engine::Color EnsureAlpha(engine::Color source, engine::Color fallback);

    static void RegisterFields(engine::FieldRegistry<MaterialColorsByTier>& r) {
        r.Field("_color", &MaterialColorsByTier::_color).Field("_fallbackColor", &MaterialColorsByTier::_fallbackColor);
    }

    std::vector<engine::Color> _color;
    engine::Color _fallbackColor{1, 1, 1, 1};
};

} // namespace Tumblewick
