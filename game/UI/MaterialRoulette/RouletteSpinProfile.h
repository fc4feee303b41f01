#pragma once

namespace Tumblewick {

// The roulette's speed over a spin: eased in over the first accel share of the time, eased out over the
// last decel share, full speed between.
namespace RouletteSpinProfile {

inline constexpr float AccelFraction = 0.12f;
inline constexpr float DecelFraction = 0.2f;

// Speed at normalised time t (clamped to 0..1), between 0 and 1.
[[nodiscard]] float Evaluate(float t, float accel, float decel);
// The profile's integral over 0..1 by the trapezoid rule on 128 steps (about 0.84 for the defaults).
[[nodiscard]] float Integral(float accel, float decel);

} // namespace RouletteSpinProfile

} // namespace Tumblewick
