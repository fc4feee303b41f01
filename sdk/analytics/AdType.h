/*
 * Names the ad kinds and gives the lower-case text that ad revenue records store for them.
 */
#pragma once

#include <string_view>

namespace sdk::analytics {

// The ad kind of an ad revenue record.
enum class AdType { Native, Banner, Rewarded, Interstitial, Mrec, Other };

[[nodiscard]] constexpr std::string_view ToString(AdType type) {
    switch (type) {
    case AdType::Native:
        return "native";
    case AdType::Banner:
        return "banner";
    case AdType::Rewarded:
        return "rewarded";
    case AdType::Interstitial:
        return "interstitial";
    case AdType::Mrec:
        return "mrec";
    // Leaves the switch for the final return, which also serves values outside the enum.
    case AdType::Other:
        break;
    }
    return "other";
}

} // namespace sdk::analytics
