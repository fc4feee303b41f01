#pragma once

#include "services/Analytics/IAnalyticsProvider.h"

namespace Quorval::Master {

// Base of the providers whose SDKs the game does not ship: every send does nothing and OnInitialized is
// never raised. Kept so the facade's table and the settings' masks stay as designer data expects.
class SilentAnalyticsProvider : public IAnalyticsProvider {
public:
    engine::Event<>& OnInitialized() override { return onInitialized; }
    [[nodiscard]] bool IsInitialized() const override { return isInitialized; }
    void Initialize(const AnalyticsSettings&) override {}
    void SendEvent(const std::string&) override {}
    void SendEvent(const std::string&, const std::optional<std::string>&) override {}
    void SendEvent(const std::string&, const AnalyticsValues&) override {}
    void SendAdRevenue(const std::string&, const AdRevenueData&) override {}
    void SendIapRevenue(const std::string&, const IapRevenueData&) override {}
    void OnApplicationFocus(bool) override {}

protected:
    SilentAnalyticsProvider() = default;

    bool isInitialized = false;

private:
    engine::Event<> onInitialized;
};

} // namespace Quorval::Master
