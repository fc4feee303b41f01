#pragma once

#include "services/Analytics/Providers/SilentAnalyticsProvider.h"

namespace Quorval::Master {

// Sends nothing and is never enabled; Initialize marks it initialised. The install report's second
// event goes here and so goes nowhere.
class ByteBrewAnalytics final : public SilentAnalyticsProvider {
public:
    [[nodiscard]] bool Enabled() const { return false; }
    void Initialize(const AnalyticsSettings&) override { isInitialized = true; }
};

} // namespace Quorval::Master
