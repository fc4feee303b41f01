#pragma once

#include "game/RagDoll/Materials/RagdollMaterial.h"

#include <algorithm>

namespace Tumblewick {

// Pays FirstHitMultiplier on top of the base multiplier for a bone kind's first BoostedHitsCount hits.
class GlassMaterial final : public RagdollMaterial {
public:
    [[nodiscard]] float FirstHitMultiplier() const { return _firstHitMultiplier; }
    [[nodiscard]] int32_t BoostedHitsCount() const { return _boostedHitsCount; }

    static void RegisterFields(engine::FieldRegistry<GlassMaterial>& r) {
        r.Field("_firstHitMultiplier", &GlassMaterial::_firstHitMultiplier)
            .Field("_boostedHitsCount", &GlassMaterial::_boostedHitsCount);
    }

    float _firstHitMultiplier = 5.0f;
    int32_t _boostedHitsCount = 1;

protected:
    // Designer minimum of one boosted hit.
    void OnLoaded() override { _boostedHitsCount = std::max(1, _boostedHitsCount); }
};

} // namespace Tumblewick
