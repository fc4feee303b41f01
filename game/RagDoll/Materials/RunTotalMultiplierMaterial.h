#pragma once

#include "game/RagDoll/Materials/RagdollMaterial.h"

namespace Tumblewick {

// Multiplies a committed run's raw earnings by max(1, SessionEndMultiplier): the gold and diamond kinds.
class RunTotalMultiplierMaterial : public RagdollMaterial {
public:
    [[nodiscard]] float SessionEndMultiplier() const { return _sessionEndMultiplier; }

    // Each kind registers the shared field itself; the middle class is no kind of its own.
    template <typename Kind>
    static void RegisterFields(engine::FieldRegistry<Kind>& r) {
        r.Field("_sessionEndMultiplier", &RunTotalMultiplierMaterial::_sessionEndMultiplier);
    }

    float _sessionEndMultiplier;

protected:
    explicit RunTotalMultiplierMaterial(float defaultMultiplier) : _sessionEndMultiplier(defaultMultiplier) {}
};

class GoldMaterial final : public RunTotalMultiplierMaterial {
public:
    GoldMaterial() : RunTotalMultiplierMaterial(3.0f) {}
};

class DiamondMaterial final : public RunTotalMultiplierMaterial {
public:
    DiamondMaterial() : RunTotalMultiplierMaterial(8.0f) {}
};

} // namespace Tumblewick
