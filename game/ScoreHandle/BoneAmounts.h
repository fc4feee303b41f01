#pragma once

#include "game/RagDoll/BoneType.h"

#include <cstdint>
#include <map>

namespace Tumblewick {

// An amount per bone kind (fracture counts, money). The run scoring keeps all four kinds as keys.
using BoneAmounts = std::map<BoneType, int32_t>;

} // namespace Tumblewick
