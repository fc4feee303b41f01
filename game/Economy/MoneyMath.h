#pragma once

#include <cstdint>

namespace Tumblewick {

// Money arithmetic shared by the wallet, the lifetime total and the run's earnings: exact, saturating.
// The 64-bit sum is clamped to the int32 range, so 16777216 + 1 stays exact and overflow pins at the ends.
[[nodiscard]] int32_t SaturatingAdd(int32_t value, int64_t amount);

// A reward or payout product computed in single precision: widened to double, rounded to the nearest
// integer with halves to even, converted to int32 saturating at the range ends (NaN gives 0).
[[nodiscard]] int32_t RoundProductToInt32(float product);

} // namespace Tumblewick
