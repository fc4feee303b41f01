#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Tumblewick {

// Designer data of the material roulette: what one spin costs on each ragdoll, and the spin's timing, turns
// and tick sound (offered read-only; the roulette itself keeps its own timing settings).
class MaterialRouletteConfig : public engine::DataAsset {
public:
    static constexpr float MinInitialTickDelay = 0.05f;

    static void RegisterFields(engine::FieldRegistry<MaterialRouletteConfig>& r);

    // 0 without costs; otherwise the cost at the index clamped into the list, a negative cost read as 0.
    [[nodiscard]] int32_t GetSpinCost(int32_t ragdollIndex) const;

    [[nodiscard]] float InitialTickDelay() const { return _initialTickDelay; }
    [[nodiscard]] float TickDelayIncrease() const { return _tickDelayIncrease; }
    [[nodiscard]] int32_t MinFullRotations() const;
    // Never below MinFullRotations.
    [[nodiscard]] int32_t MaxFullRotations() const;
    [[nodiscard]] const std::shared_ptr<engine::AudioClip>& TickClip() const { return _tickClip; }

    // The designer minimums hold for values set in code too, as they do for designer data.
    void SetInitialTickDelay(float seconds);
    void SetTickDelayIncrease(float seconds);

    std::vector<int32_t> _spinCostByRagdollIndex;
    int32_t _minFullRotations = 3;
    int32_t _maxFullRotations = 5;
    std::shared_ptr<engine::AudioClip> _tickClip;

private:
    float _initialTickDelay = 0.06f;
    float _tickDelayIncrease = 0.01f;
};

} // namespace Tumblewick
