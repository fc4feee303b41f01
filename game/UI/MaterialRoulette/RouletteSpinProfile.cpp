/*
 * Computes the spin's speed curve and the area under it, which is the mean speed as a share of
 * full speed. Integral samples Evaluate, so a change to the curve carries over to the area.
 */
#include "game/UI/MaterialRoulette/RouletteSpinProfile.h"

#include <algorithm>

namespace Tumblewick::RouletteSpinProfile {

namespace {
float SmoothStep(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return 3.0f * u * u - 2.0f * u * u * u;
}
} // namespace

float Evaluate(float t, float accel, float decel) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The acceleration share is tested first and wins where the two shares overlap. With 0.12 and
    // 0.2, t = 0.06 and t = 0.9 are both halfway through their ramps and give 0.5.
    if (t < accel)
        return accel > 0.0f ? SmoothStep(t / std::max(accel, 0.0001f)) : 1.0f;
    if (decel > 0.0f && t > 1.0f - decel)
        return 1.0f - SmoothStep((t - (1.0f - decel)) / std::max(decel, 0.0001f));
    return 1.0f;
}

float Integral(float accel, float decel) {
    constexpr int Steps = 128;
    float sum = 0.0f;
    for (int i = 1; i <= Steps; ++i) {
        const float a = Evaluate(static_cast<float>(i - 1) / Steps, accel, decel);
        const float b = Evaluate(static_cast<float>(i) / Steps, accel, decel);
        sum += (a + b) * 0.5f;
    }
    return sum / Steps;
}

} // namespace Tumblewick::RouletteSpinProfile
