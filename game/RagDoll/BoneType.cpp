/*
 * Maps each bone kind to a constant name; a value outside the four enumerators falls through to
 * "Unknown".
 */
#include "game/RagDoll/BoneType.h"

namespace Tumblewick {

const char* BoneTypeName(BoneType type) {
    switch (type) {
    case BoneType::Skull:
        return "Skull";
    case BoneType::RibCage:
        return "RibCage";
    case BoneType::ArmBone:
        return "ArmBone";
    case BoneType::LegBone:
        return "LegBone";
    }
    return "Unknown";
}

} // namespace Tumblewick
