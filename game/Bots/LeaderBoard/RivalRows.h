#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tumblewick {

// One generated leaderboard row.
struct RivalRow {
    int32_t rank = 0; // 1 = top
    std::string name;
    int64_t score = 0;
};

// The invented rivals of the leaderboard, always ahead of the player: every rival at least 2,500,000 above the
// player's money, neighbours 500,000 to 3,999,999 apart, each with a nickname not used by an earlier row (up to
// 20 draws, then a name with a number). Sorted top first, ranked 1..count. Draws from the engine's shared
// random source.
struct RivalRows {
    [[nodiscard]] static std::vector<RivalRow> Generate(int64_t playerMoney, int count,
                                                        const std::vector<std::string>& nicknames);
    // "$" and the whole number in groups of three separated by plain spaces ("$2 512 345", "$0").
    [[nodiscard]] static std::string MoneyText(int64_t money);
};

} // namespace Tumblewick
