#pragma once

#include "game/UI/MaterialRoulette/RouletteItemData.h"

#include <cstdint>
#include <span>
#include <string>

namespace Tumblewick {

// The roulette's arithmetic, free of the scene: odds, the weighted pick, material ids, copies of the
// strip and the short price format.
namespace RouletteOdds {

struct Totals {
    float totalPercent = 0.0f;
    bool inputAsPercent = false;
};

// Writes norm and displayPercent of every item. Weights above 1.0001 anywhere make the list percents
// (each clamped to 0..100, their sum the total); otherwise they are shares of their sum, or equal shares
// when the sum is 0 or less.
Totals NormalizeWeights(std::span<RouletteItemData> items);

// The local index the roll r (0..total) lands on: the first item with a positive percent whose running
// sum exceeds r; the last item when none does. 0 without items.
[[nodiscard]] int32_t PickIndex(std::span<const RouletteItemData> items, float r);

// materialId when 0 or more; else extra read as a whole integer (the index when that is negative);
// else the index.
[[nodiscard]] int32_t MaterialIdOf(const RouletteItemData& item, int32_t localIndex);

// The middle copy of a strip of c copies, and how many full rotations a spin from the playable band can
// always make before the strip ends.
[[nodiscard]] int32_t MiddleCopy(int32_t copies);
[[nodiscard]] int32_t RotationCapacity(int32_t copies);
// At least 3 copies, and enough for fullRotations when there are items; sets satisfied to false when
// 200 more copies were still not enough.
[[nodiscard]] int32_t CopiesFor(int32_t copies, int32_t fullRotations, bool hasItems, bool& satisfied);

// 1500 -> "1.5K", 2000000 -> "2M", 999 -> "999"; the suffix is chosen before rounding (999950 -> "1000K").
// Always the invariant "." separator.
[[nodiscard]] std::string Abbr(int64_t value);

// Half of a full price, rounded down, never negative.
[[nodiscard]] int32_t HalfPrice(int32_t full);

} // namespace RouletteOdds

} // namespace Tumblewick
