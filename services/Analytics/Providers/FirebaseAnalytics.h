#pragma once

#include "services/Analytics/Analytics.h"
#include "services/Analytics/Providers/SilentAnalyticsProvider.h"

namespace Quorval::Master {

// Sends nothing; Initialize leaves it uninitialised.
class FirebaseAnalytics final : public SilentAnalyticsProvider {
public:
    // The facade's EnabledProviders contains Firebase.
    [[nodiscard]] bool Enabled() const {
        return Contains(Analytics::Settings().EnabledProviders, AnalyticsProviderType::Firebase);
    }
};

} // namespace Quorval::Master
