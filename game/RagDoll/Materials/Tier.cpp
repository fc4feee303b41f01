/*
 * Turns a tier into its display text. The switch has no default, so a value outside the
 * enumerators, such as 8, ends at "Unknown".
 */
#include "game/RagDoll/Materials/Tier.h"

namespace Tumblewick {

const char* TierName(Tier tier) {
    switch (tier) {
    case Tier::Common:
        return "Common";
    case Tier::Uncommon:
        return "Uncommon";
    case Tier::Rare:
        return "Rare";
    case Tier::Epic:
        return "Epic";
    case Tier::Mythical:
        return "Mythical";
    case Tier::Divine:
        return "Divine";
    case Tier::Prismatic:
        return "Prismatic";
    case Tier::Transcendent:
        return "Transcendent";
    }
    return "Unknown";
}

} // namespace Tumblewick
