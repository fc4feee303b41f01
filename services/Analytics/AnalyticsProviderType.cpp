/*
 * Maps a provider value to a display name through a switch over the single named bits.
 */
#include "services/Analytics/AnalyticsProviderType.h"

namespace Quorval::Master {

std::string AnalyticsProviderTypeName(AnalyticsProviderType type) {
    switch (type) {
    case AnalyticsProviderType::None:
        return "None";
    case AnalyticsProviderType::AppMetrica:
        return "AppMetrica";
    case AnalyticsProviderType::Facebook:
        return "Facebook";
    case AnalyticsProviderType::Firebase:
        return "Firebase";
    case AnalyticsProviderType::Tenjin:
        return "Tenjin";
    case AnalyticsProviderType::ByteBrew:
        return "ByteBrew";
    }
    // Combined masks land here: AppMetrica with Facebook gives "3", and ALL_ANALYTICS_PROVIDERS
    // gives "2147483647".
    return std::to_string(static_cast<int32_t>(type));
}

} // namespace Quorval::Master
