#pragma once

#include "services/Analytics/IAnalyticsProvider.h"
#include "services/Utils/Decimal.h"

#include <cstdint>

namespace Quorval::Master {

// The provider over the analytics SDK (the one sdk::analytics::AnalyticsSdk::Shared() publishes). It
// activates the SDK at start-up whatever the settings enable, and sends only while Enabled. Every event and
// revenue report is followed by a request to send the SDK's buffer at once. Main thread only.
class AppMetricaAnalytics final : public IAnalyticsProvider {
public:
    // Integer preference: absent (read as 1) until the first activation, then 0.
    static constexpr const char* APPMETRICA_FIRST_LAUNCH = "Quorval_AppMetrica_FirstLaunch";

    // Never raised: callers test IsInitialized first.
    engine::Event<>& OnInitialized() override { return onInitialized; }
    [[nodiscard]] bool IsInitialized() const override { return isInitialized; }
    // EnabledProviders contains AppMetrica and the SDK is activated.
    [[nodiscard]] bool Enabled() const;

    // Activates the SDK from the AppMetrica settings (its own logs on when AppMetrica is logged; a first
    // activation counts as an update except at the first launch of the installation). Without a
    // published SDK: an error, and the provider stays silent.
    void Initialize(const AnalyticsSettings& settings) override;
    void SendEvent(const std::string& name) override;
    // An absent value: the plain event; otherwise the payload {value: ""}.
    void SendEvent(const std::string& name, const std::optional<std::string>& value) override;
    // The values as one compact JSON object.
    void SendEvent(const std::string& name, const AnalyticsValues& values) override;
    // The name is not used; the record goes to the SDK's ad revenue report, then "Report {record}" is logged.
    void SendAdRevenue(const std::string& name, const AdRevenueData& data) override;
    // The name is not used; the price goes in millionths, cut toward zero.
    void SendIapRevenue(const std::string& name, const IapRevenueData& data) override;
    void OnApplicationFocus(bool) override {}

    // True at the first start of an installation, and writes the key so every later start answers false.
    [[nodiscard]] static bool IsFirstLaunch();
    // The price the SDK takes: millionths of the currency unit, cut toward zero, saturating at the 64-bit
    // range.
    [[nodiscard]] static int64_t PriceMicros(const Decimal& amount);

private:
    engine::Event<> onInitialized;
    AnalyticsSettings settings;
    bool isInitialized = false;
};

} // namespace Quorval::Master
