/*
 * Pairs each app store choice with the text AttributionInstance::Connect records as "app_store"; a
 * value outside the listed names also comes out as "unspecified".
 */
#pragma once

#include <string_view>

namespace sdk::attribution {

enum class AppStoreType { Unspecified, GooglePlay, Amazon, Other };

[[nodiscard]] constexpr std::string_view ToString(AppStoreType type) {
    switch (type) {
    case AppStoreType::GooglePlay:
        return "googleplay";
    case AppStoreType::Amazon:
        return "amazon";
    case AppStoreType::Other:
        return "other";
    case AppStoreType::Unspecified:
        break;
    }
    return "unspecified";
}

} // namespace sdk::attribution
