#pragma once

#include <string_view>

namespace sdk::ads {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen, MRec };

// The format's label as AdInfo::AdFormat carries it ("INTERSTITIAL", "REWARDED", "BANNER", "APP_OPEN", "MREC").
[[nodiscard]] constexpr std::string_view ToString(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "INTERSTITIAL";
    case AdFormat::Rewarded:
        return "REWARDED";
    case AdFormat::Banner:
        return "BANNER";
    case AdFormat::AppOpen:
        return "APP_OPEN";
    case AdFormat::MRec:
        return "MREC";
    }
    return "UNKNOWN";
}

} // namespace sdk::ads
