/*
 * Makes up the leaderboard's rivals by climbing from the player's money in random steps, then
 * sorting and ranking the result, and formats amounts for display.
 */
#include "game/Bots/LeaderBoard/RivalRows.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Tumblewick {
namespace {

constexpr int64_t kMinimumGap = 2'000'000;
constexpr int kUniqueNameDraws = 20;

// Five percent of the player's money, but no less than the minimum: 10,000,000 gives 2,000,000,
// and 100,000,000 gives 5,000,000.
int64_t Gap(int64_t playerMoney) {
    // The share is taken in single precision, as the board has always shown it.
    const float share = std::ceil(static_cast<float>(playerMoney) * 0.05f);
    return std::max(kMinimumGap, static_cast<int64_t>(static_cast<int32_t>(share)));
}

// Needs a list with at least one name; UniqueName checks that first.
const std::string& DrawName(const std::vector<std::string>& nicknames) {
    return nicknames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(nicknames.size())))];
}

std::string UniqueName(const std::vector<std::string>& nicknames, const std::vector<RivalRow>& rows) {
    if (nicknames.empty())
        return "@player" + std::to_string(engine::Random::Range(1000, 9999));
    for (int attempt = 0; attempt < kUniqueNameDraws; ++attempt) {
        const std::string& name = DrawName(nicknames);
        if (std::none_of(rows.begin(), rows.end(), [&name](const RivalRow& row) { return row.name == name; }))
            return name;
    }
    // All draws hit names in use, as they must when there are more rows than names, so a number
    // from 1 to 9998 is added.
    const std::string& name = DrawName(nicknames);
    return name + std::to_string(engine::Random::Range(1, 9999));
}

} // namespace

std::vector<RivalRow> RivalRows::Generate(int64_t playerMoney, int count, const std::vector<std::string>& nicknames) {
    std::vector<RivalRow> rows;
    rows.reserve(static_cast<size_t>(std::max(count, 0)));
    int64_t score = playerMoney + Gap(playerMoney) + engine::Random::Range(0, 1'500'000);
    for (int i = 0; i < count; ++i) {
        // The score carries over from row to row, so each rival lands above the one before. For a
        // player with 0 the first is at least 2,500,000.
        score += engine::Random::Range(500'000, 4'000'000);
        std::string name = UniqueName(nicknames, rows);
        rows.push_back(RivalRow{0, std::move(name), score});
    }
    // Rows were made lowest first; ranks can only be given once the order is turned round.
    std::stable_sort(rows.begin(), rows.end(), [](const RivalRow& a, const RivalRow& b) { return a.score > b.score; });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].rank = static_cast<int32_t>(i + 1);
    return rows;
}

std::string RivalRows::MoneyText(int64_t money) {
    std::string text = "$" + engine::FormatGrouped(money);
    std::replace(text.begin(), text.end(), ',', ' ');
    return text;
}

} // namespace Tumblewick
