#pragma once

#include <cstdint>

namespace Tumblewick {

// Rarity of a material; the names are shown as they stand.
enum class Tier : int32_t {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Mythical = 4,
    Divine = 5,
    Prismatic = 6,
    Transcendent = 7,
};

[[nodiscard]] const char* TierName(Tier tier);

} // namespace Tumblewick
