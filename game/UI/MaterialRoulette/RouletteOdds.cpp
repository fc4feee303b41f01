/*
 * Turns a list of item weights into percents, rolls against them and finds the material id of the
 * item that was hit. NormalizeWeights has to run before PickIndex, which looks only at
 * displayPercent and expects a roll between 0 and the returned totalPercent. The remaining
 * functions are independent sums for the length of the strip and for prices.
 */
#include "game/UI/MaterialRoulette/RouletteOdds.h"

#include "engine/core/Format.h"
#include "engine/render/RenderFieldCodecs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Tumblewick {

void RouletteItemData::RegisterFields(engine::FieldRegistry<RouletteItemData>& r) {
    using I = RouletteItemData;
    r.Field("name", &I::name)
        .Field("icon", &I::icon)
        .Field("weight", &I::weight)
        .Field("extra", &I::extra)
        .Field("materialId", &I::materialId);
}

namespace RouletteOdds {

Totals NormalizeWeights(std::span<RouletteItemData> items) {
    Totals totals;
    float largest = 0.0f;
    for (const RouletteItemData& item : items)
        largest = std::max(largest, std::max(item.weight, 0.0f));
    // One weight above the limit switches the whole list: {2, 0.5} means 2% and 0.5%, while {1, 1}
    // stays relative and gives 50% each. Percents are not rescaled to 100, so {50, 30} keeps a
    // total of 80 and norms of 0.5 and 0.3.
    if (largest > 1.0001f) {
        totals.inputAsPercent = true;
        for (RouletteItemData& item : items) {
            item.displayPercent = std::clamp(item.weight, 0.0f, 100.0f);
            item.norm = item.displayPercent * 0.01f;
            totals.totalPercent += item.displayPercent;
        }
        return totals;
    }
    float sum = 0.0f;
    for (const RouletteItemData& item : items)
        sum += std::max(item.weight, 0.0f);
    if (sum > 0.0f) {
        for (RouletteItemData& item : items) {
            item.norm = std::max(item.weight, 0.0f) / sum;
            item.displayPercent = item.norm * 100.0f;
            totals.totalPercent += item.displayPercent;
        }
        totals.totalPercent = std::max(totals.totalPercent, 0.0f);
        return totals;
    }
    // Reached when no weight is positive. An empty list also ends here: n is 0, but the loop that
    // divides by it never runs, and the total is still 100.
    const float n = static_cast<float>(items.size());
    for (RouletteItemData& item : items) {
        item.norm = 1.0f / n;
        item.displayPercent = 100.0f / n;
    }
    totals.totalPercent = 100.0f;
    return totals;
}

// With percents {20, 0, 80}, a roll of 19.9 gives index 0. A roll of 20 is not below 20, passes
// the empty item and gives index 2.
int32_t PickIndex(std::span<const RouletteItemData> items, float r) {
    if (items.empty())
        return 0;
    float running = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].displayPercent <= 0.0f)
            continue;
        running += items[i].displayPercent;
        if (r < running)
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(items.size()) - 1;
}

int32_t MaterialIdOf(const RouletteItemData& item, int32_t localIndex) {
    if (item.materialId >= 0)
        return item.materialId;
    if (!item.extra.empty()) {
        int32_t parsed = 0;
        const char* first = item.extra.data();
        const char* last = first + item.extra.size();
        const auto [end, error] = std::from_chars(first, last, parsed);
        // The whole string has to be a number that fits: "12" is accepted, while "12a", " 12" or
        // an overflowing value falls back to the index.
        if (error == std::errc() && end == last)
            return parsed >= 0 ? parsed : localIndex;
    }
    return localIndex;
}

int32_t MiddleCopy(int32_t copies) {
    // Gives 1 for 3 copies and 3 for 7. The copies - 2 bound keeps at least one copy after the
    // middle one.
    return std::min(copies - 2, copies / 2);
}

int32_t RotationCapacity(int32_t copies) {
    // 7 copies give 7 - 3 - 3 = 1 rotation; 3 copies would give -1 and are held at 0.
    return std::max(copies - MiddleCopy(copies) - 3, 0);
}

int32_t CopiesFor(int32_t copies, int32_t fullRotations, bool hasItems, bool& satisfied) {
    satisfied = true;
    const int32_t c = std::max(copies, 3);
    if (fullRotations <= 0 || !hasItems || RotationCapacity(c) >= fullRotations)
        return c;
    // Capacity grows by one for about every two copies, so the search goes up singly to find the
    // smallest fit. From 3 copies, 5 rotations need 15: 15 - 7 - 3 = 5, while 14 gives only 4.
    for (int32_t more = c + 1; more <= c + 200; ++more)
        if (RotationCapacity(more) >= fullRotations)
            return more;
    satisfied = false;
    return c + 200;
}

std::string Abbr(int64_t value) {
    // Negating as unsigned keeps the lowest int64_t value defined, where a signed negation would
    // overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    struct Step {
        uint64_t unit;
        const char* suffix;
    };
    static constexpr Step steps[] = {{1000000000, "B"}, {1000000, "M"}, {1000, "K"}};
    for (const Step& step : steps)
        if (magnitude >= step.unit) {
            const float quotient = static_cast<float>(value) / static_cast<float>(step.unit);
            return engine::FormatCustom(quotient, "0.#") + step.suffix;
        }
    return std::to_string(value);
}

int32_t HalfPrice(int32_t full) {
    // 7 gives 3. A negative price such as -7 floors to -4 and is then raised to 0.
    const float half = std::floor(static_cast<float>(full) * 0.5f);
    return std::max(static_cast<int32_t>(half), 0);
}

} // namespace RouletteOdds

} // namespace Tumblewick
