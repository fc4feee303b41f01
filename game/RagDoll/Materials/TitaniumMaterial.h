/*
 * Carries four independent toughness factors as plain data. It does no scaling itself: the getters
 * hand the factors out, and the captured bone values stay with whoever applies them.
 */
#pragma once

#include "game/RagDoll/Materials/RagdollMaterial.h"

namespace Tumblewick {

// While applied, every bone's thresholds are its captured defaults times these multipliers.
class TitaniumMaterial final : public RagdollMaterial {
public:
    [[nodiscard]] float FractureThresholdMultiplier() const { return _fractureThresholdMultiplier; }
    [[nodiscard]] float MinImpulseMultiplier() const { return _minImpulseMultiplier; }
    [[nodiscard]] float MinNormalSpeedMultiplier() const { return _minNormalSpeedMultiplier; }
    [[nodiscard]] float MinNormalRatioMultiplier() const { return _minNormalRatioMultiplier; }

    static void RegisterFields(engine::FieldRegistry<TitaniumMaterial>& r) {
        r.Field("_fractureThresholdMultiplier", &TitaniumMaterial::_fractureThresholdMultiplier)
            .Field("_minImpulseMultiplier", &TitaniumMaterial::_minImpulseMultiplier)
            .Field("_minNormalSpeedMultiplier", &TitaniumMaterial::_minNormalSpeedMultiplier)
            .Field("_minNormalRatioMultiplier", &TitaniumMaterial::_minNormalRatioMultiplier);
    }

    // With these defaults, a bone captured with a fracture threshold of 100 and a minimum impulse
    // of 10 gets 150 and 12, while a factor of 1.0 leaves the normal ratio as captured.
    float _fractureThresholdMultiplier = 1.5f;
    float _minImpulseMultiplier = 1.2f;
    float _minNormalSpeedMultiplier = 1.1f;
    float _minNormalRatioMultiplier = 1.0f;
};

} // namespace Tumblewick
