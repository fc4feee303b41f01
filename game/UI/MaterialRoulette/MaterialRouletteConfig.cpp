/*
 * Binds the roulette's designer fields and reads them back through limits. The two delays are
 * corrected in their setters, because their getters return the stored value as it is. Costs and
 * rotation counts are public members that can be written directly, so they are corrected at every
 * read instead.
 */
#include "game/UI/MaterialRoulette/MaterialRouletteConfig.h"

#include "engine/audio/AudioFieldCodecs.h"

#include <algorithm>

namespace Tumblewick {

void MaterialRouletteConfig::RegisterFields(engine::FieldRegistry<MaterialRouletteConfig>& r) {
    using C = MaterialRouletteConfig;
    r.Field("_spinCostByRagdollIndex", &C::_spinCostByRagdollIndex)
        .Property("_initialTickDelay", &C::SetInitialTickDelay)
        .Property("_tickDelayIncrease", &C::SetTickDelayIncrease)
        .Field("_minFullRotations", &C::_minFullRotations)
        .Field("_maxFullRotations", &C::_maxFullRotations)
        .Field("_tickClip", &C::_tickClip);
}

int32_t MaterialRouletteConfig::GetSpinCost(int32_t ragdollIndex) const {
    if (_spinCostByRagdollIndex.empty())
        return 0;
    const int32_t last = static_cast<int32_t>(_spinCostByRagdollIndex.size()) - 1;
    // With costs {100, 250}, index 5 reads 250 and index -3 reads 100. The empty check must come
    // first, since std::clamp needs a low bound no higher than the high one.
    return std::max(0, _spinCostByRagdollIndex[static_cast<size_t>(std::clamp(ragdollIndex, 0, last))]);
}

int32_t MaterialRouletteConfig::MinFullRotations() const {
    return std::max(0, _minFullRotations);
}

int32_t MaterialRouletteConfig::MaxFullRotations() const {
    // A minimum of 3 with a maximum of 2 gives 3, so the range never runs backwards.
    return std::max(MinFullRotations(), _maxFullRotations);
}

void MaterialRouletteConfig::SetInitialTickDelay(float seconds) {
    _initialTickDelay = std::max(MinInitialTickDelay, seconds);
}

void MaterialRouletteConfig::SetTickDelayIncrease(float seconds) {
    _tickDelayIncrease = std::max(0.0f, seconds);
}

} // namespace Tumblewick
