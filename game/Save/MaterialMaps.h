#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Tumblewick {

// Ragdoll index -> owned flag per material id. A key may hold no array at all (stored as null).
using OwnedMaterialsMap = std::map<int32_t, std::optional<std::vector<bool>>>;
// Ragdoll index -> material id in use.
using SelectedMaterialsMap = std::map<int32_t, int32_t>;

// Material ids above this are refused wherever they come from outside (a stored list, SetOwned), so a bad
// save file cannot make the game allocate a huge flag array.
inline constexpr int32_t MaxMaterialIndex = 1023;

} // namespace Tumblewick
