#pragma once

#include "engine/core/Event.h"
#include "services/Analytics/AnalyticsValues.h"
#include "services/Data/AnalyticsSettings.h"

#include <optional>
#include <string>

namespace Quorval::Master {

class AdRevenueData;
class IapRevenueData;

// One analytics back end behind the Analytics facade. Main thread only. Whether a provider may send
// (its Enabled) and whether it is ready are its own affair: the facade calls every selected provider and
// each drops what it cannot send. A provider may throw (its SDK, a JSON step); the facade catches at
// the fan-out.
class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;

    // Raised when the provider has become ready; some providers never raise it (test IsInitialized first).
    [[nodiscard]] virtual engine::Event<>& OnInitialized() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // Once, at start-up, with the facade's settings.
    virtual void Initialize(const AnalyticsSettings& settings) = 0;
    virtual void SendEvent(const std::string& name) = 0;
    // `value` absent: the plain event.
    virtual void SendEvent(const std::string& name, const std::optional<std::string>& value) = 0;
    virtual void SendEvent(const std::string& name, const AnalyticsValues& values) = 0;
    virtual void SendAdRevenue(const std::string& name, const AdRevenueData& data) = 0;
    virtual void SendIapRevenue(const std::string& name, const IapRevenueData& data) = 0;
    virtual void OnApplicationFocus(bool focus) = 0;
};

} // namespace Quorval::Master
