#pragma once

#include "services/Analytics/IAnalyticsProvider.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sdk::ads {
struct AdInfo;
}
namespace sdk::attribution {
class AttributionInstance;
}

namespace Quorval::Master {

class ConversionValues;

// The install-attribution provider over the attribution SDK (AttributionSdk::Shared()). It connects once
// the ad SDK reports that it is initialised, holds plain events back until then, forwards ad revenue as
// events and purchases as transactions, passes paid impressions on (by the SDK's own link to the ad SDK,
// or as one JSON record each), and once per installation imports the attribution into the analytics SDK
// and reports "new_install". Main thread only: every SDK callback is handed over through
// FrameEvents::MainThreadActions() first. The API key is never logged.
class TenjinAnalytics final : public IAnalyticsProvider {
public:
    // Integer preference, set to 1 once the install was reported.
    static constexpr const char* INSTALLED_KEY = "Installed";
    static constexpr const char* NEW_INSTALL_EVENT = "new_install";

    TenjinAnalytics();
    ~TenjinAnalytics() override;
    TenjinAnalytics(const TenjinAnalytics&) = delete;
    TenjinAnalytics& operator=(const TenjinAnalytics&) = delete;

    // Raised at every connection, after IsInitialized is set and before the held-back events go out.
    engine::Event<>& OnInitialized() override { return onInitialized; }
    // False until the first connection, then true for good.
    [[nodiscard]] bool IsInitialized() const override { return isInitialized; }
    // The settings' EnabledProviders contains Tenjin.
    [[nodiscard]] bool Enabled() const;

    // When enabled: keeps the Android key and arms the connection on the ad SDK's initialised event (at
    // once when the ad SDK is already up). Otherwise nothing, for good.
    void Initialize(const AnalyticsSettings& settings) override;
    // Plain events wait in a queue, without a limit, until the connection; dropped when disabled.
    void SendEvent(const std::string& name) override;
    void SendEvent(const std::string& name, const std::optional<std::string>& value) override;
    // Refused: the SDK takes no named values (an error line for the Tenjin log).
    void SendEvent(const std::string& name, const AnalyticsValues& values) override;
    // Once connected, the event `name` with the amount as decimal text; dropped before.
    void SendAdRevenue(const std::string& name, const AdRevenueData& data) override;
    // Once connected, a transaction in US dollars; dropped before.
    void SendIapRevenue(const std::string& name, const IapRevenueData& data) override;
    // Focus gained: the whole connection sequence again (the JSON impression handler stays subscribed once).
    void OnApplicationFocus(bool focus) override;

    // The connection sequence. Run by the ad SDK's initialised event on the main thread.
    void Connect();

    [[nodiscard]] std::size_t PostponedCount() const { return postponedActions.size(); }

private:
    void Send(std::function<void()> action);
    void SubscribeJsonImpressions();
    void PassImpression(const sdk::ads::AdInfo& info);
    void StartAttributionImport();
    void ImportAttribution();
    void OnAttributionInfo(const std::map<std::string, std::string>& info);

    engine::Event<> onInitialized;
    AnalyticsSettings settings;
    std::string apiKey; // memory only
    std::shared_ptr<sdk::attribution::AttributionInstance> tenjinInstance;
    // Made anew at each connection over the same instance; offered for revenue reports, not called here.
    std::unique_ptr<ConversionValues> conversionValues;
    std::deque<std::function<void()>> postponedActions;
    bool isInitialized = false;
    // The ad SDK's initialised event connects once, however it reaches us.
    bool adSdkInitialisedSeen = false;
    bool jsonImpressionsSubscribed = false;
    // Expires with the provider; SDK callbacks handed to the main thread check it first.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

} // namespace Quorval::Master
