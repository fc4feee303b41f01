#pragma once

#include "services/Analytics/Analytics.h"
#include "services/Analytics/Providers/SilentAnalyticsProvider.h"

namespace Quorval::Master {

// Sends nothing; Initialize leaves it uninitialised.
class FacebookAnalytics final : public SilentAnalyticsProvider {
public:
    // The facade's EnabledProviders contains Facebook.
    [[nodiscard]] bool Enabled() const {
        return Contains(Analytics::Settings().EnabledProviders, AnalyticsProviderType::Facebook);
    }
};

} // namespace Quorval::Master
