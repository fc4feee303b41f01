#include "game/Economy/MoneyMath.h"

#include <cmath>
#include <limits>

namespace Tumblewick {

int32_t SaturatingAdd(int32_t value, int64_t amount) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // amount is at most 2^63-1 in magnitude; clamp it first so the sum cannot overflow 64 bits.
    const int64_t clampedAmount = amount < lo - hi ? lo - hi : (amount > hi - lo ? hi - lo : amount);
    const int64_t sum = static_cast<int64_t>(value) + clampedAmount;
    return static_cast<int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

int32_t RoundProductToInt32(float product) {
    const double wide = static_cast<double>(product);
    if (std::isnan(wide))
        return 0;
    const double rounded = std::nearbyint(wide); // default rounding mode: halves to even
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

} // namespace Tumblewick
