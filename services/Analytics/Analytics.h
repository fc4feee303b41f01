#pragma once

#include "services/Ads/AdRevenueData.h"
#include "services/Ads/AdType.h"
#include "services/Analytics/AnalyticsProviderType.h"
#include "services/Analytics/AnalyticsValues.h"
#include "services/Analytics/IAnalyticsProvider.h"
#include "services/Analytics/IapRevenueData.h"
#include "services/Analytics/Receipt.h"
#include "services/Data/AnalyticsSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorval::Master {

// The services layer's one door to analytics: owns the five providers and sends each event and revenue
// report to those that the settings enable and the call's mask selects. Started by Startup::OnLoad right
// after Ads::Initialize; from then on it reports every paid impression of the ad provider by itself.
// Main thread only.
//
// A provider that throws (its SDK, a JSON step) is caught at the fan-out and logged as an error with its
// name; the other providers still get the call, and start-up goes on.
class Analytics {
public:
    using ProviderList = std::vector<std::pair<AnalyticsProviderType, std::unique_ptr<IAnalyticsProvider>>>;
    using Receipt = Quorval::Master::Receipt;

    static constexpr const char* AD_REVENUE_EVENT = "ad_impression";
    static constexpr const char* IAP_REVENUE_EVENT = "revenue";

    // Start-up: the exchange-rate download starts (UsdCurrency), then the five providers are made in their
    // order (AppMetrica, Facebook, Firebase, Tenjin, ByteBrew) and each is initialised, enabled or not, then the ad provider's hooks are subscribed (its revenue always;
    // completions, house ads and banner loads when SendAdShowEventsToAppMetrica is set). Calling it again
    // starts over (tests).
    static void Initialize(const AnalyticsSettings& settings);
    // The same with providers of the caller's, in the caller's order (tests).
    static void Initialize(const AnalyticsSettings& settings, ProviderList providers);

    [[nodiscard]] static bool IsInitialized();
    [[nodiscard]] static const AnalyticsSettings& Settings();
    // In insertion order; empty before Initialize.
    [[nodiscard]] static const ProviderList& Providers();
    // The provider registered under exactly this type, or null.
    [[nodiscard]] static IAnalyticsProvider* Provider(AnalyticsProviderType type);

    // Runs `action` on every provider, in order, whose type the settings' EnabledProviders and `mask` both
    // contain. An empty action does nothing.
    static void ExecuteOnProviders(AnalyticsProviderType mask, const std::function<void(IAnalyticsProvider&)>& action);

    static void SendEvent(AnalyticsProviderType mask, const std::string& name);
    // `value` absent: the plain event.
    static void SendEvent(AnalyticsProviderType mask, const std::string& name, const std::optional<std::string>& value);
    static void SendEvent(AnalyticsProviderType mask, const std::string& name, const AnalyticsValues& values);
    // The pairs as a map. A missing (empty) or repeated key is an error naming the event and the key, and
    // nothing is sent.
    static void SendEvent(AnalyticsProviderType mask, const std::string& name, const AnalyticsPairs& pairs);
    static void SendAdRevenue(AnalyticsProviderType mask, const std::string& name, const AdRevenueData& data);
    // A purchase of `product` to the settings' IapRevenueReceivers.
    static void SendIapRevenue(const sdk::store::Product* product);
    // The purchase record built from the product, sent as IAP_REVENUE_EVENT. A product that gives no
    // record (missing, no usable receipt or price) is an error naming it and the fault; nothing is sent.
    static void SendIapRevenue(AnalyticsProviderType mask, const sdk::store::Product* product);
    static void SendIapRevenue(AnalyticsProviderType mask, const std::string& name, const IapRevenueData& data);

    // "[Analytics] [{provider}] {message}", written only when the settings' LoggedProviders contains
    // `type`. Never give it a key.
    static void Log(const std::string& message, AnalyticsProviderType type);
    static void LogError(const std::string& message, AnalyticsProviderType type);

    // The ad provider's notices (subscribed by Initialize).
    static void OnAdRevenue(AdType type, const AdRevenueData& data);
    static void OnAdCompleted(AdType type, const std::string& placement);
    static void OnLocalAdCompleted(const std::string& placement);
    // The ad SDK's banner-loaded notice, already on the main thread.
    static void OnBannerLoaded();

    // Runs `action` for the provider of `type`; a failure is logged as an error naming the provider and
    // `what`, and swallowed. For provider work that runs outside the fan-out (SDK callbacks brought to the
    // main thread).
    static void Guarded(AnalyticsProviderType type, const std::string& what, const std::function<void()>& action);

private:
    static void SubscribeAdHooks();
};

} // namespace Quorval::Master
