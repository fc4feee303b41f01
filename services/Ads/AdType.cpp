/*
 * Turns one ad kind into text; a combined mask such as 2 | 4 matches no case and gives "6".
 */
#include "services/Ads/AdType.h"

#include <string>

namespace Quorval::Master {

std::string AdTypeName(AdType type) {
    switch (type) {
    case AdType::Interstitial:
        return "Interstitial";
    case AdType::Rewarded:
        return "Rewarded";
    case AdType::Banner:
        return "Banner";
    case AdType::AppOpen:
        return "AppOpen";
    }
    return std::to_string(static_cast<int32_t>(type));
}

} // namespace Quorval::Master
