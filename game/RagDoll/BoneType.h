/*
 * Fixes the integer values of the bone kinds and declares their name lookup.
 */
#pragma once

#include <cstdint>

namespace Tumblewick {

enum class BoneType : int32_t { Skull = 0, RibCage = 1, ArmBone = 2, LegBone = 3 };

[[nodiscard]] const char* BoneTypeName(BoneType type);

} // namespace Tumblewick
