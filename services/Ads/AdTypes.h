#pragma once

#include "services/Ads/AdType.h"

#include <cstdint>
#include <limits>

namespace Quorval::Master {

// Masks of advertisement kinds.
class AdTypes {
public:
    // Every bit set (the largest positive 32-bit value).
    [[nodiscard]] static constexpr int32_t All() { return std::numeric_limits<int32_t>::max(); }
    // Every bit of All() except those of `types`.
    [[nodiscard]] static constexpr int32_t AllExcept(int32_t types) { return All() & ~types; }
    [[nodiscard]] static constexpr int32_t AllExcept(AdType type) { return AllExcept(static_cast<int32_t>(type)); }
    // Whether every bit of `type` lies in `mask`.
    [[nodiscard]] static constexpr bool Contains(int32_t mask, AdType type) {
        return (mask & static_cast<int32_t>(type)) == static_cast<int32_t>(type);
    }
};

} // namespace Quorval::Master
