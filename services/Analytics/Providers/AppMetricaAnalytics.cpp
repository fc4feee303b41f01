/*
 * Translates the facade's events and revenue records into the analytics SDK's own structures.
 * Initialize must come first: it copies the settings and activates the SDK, and Enabled reads both
 * on every send. Each sender then follows the same path: stop unless enabled, build the data,
 * report it and ask for the buffer to be sent.
 */
#include "services/Analytics/Providers/AppMetricaAnalytics.h"

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "services/Ads/AdRevenueData.h"
#include "services/Analytics/Analytics.h"
#include "services/Analytics/IapRevenueData.h"
#include "services/Data/Save.h"

#include <limits>

namespace Quorval::Master {
namespace {

sdk::analytics::AdType SdkAdType(AdType type) {
    switch (type) {
    case AdType::Interstitial:
    case AdType::AppOpen: // the SDK has no app-open kind
        return sdk::analytics::AdType::Interstitial;
    case AdType::Rewarded:
        return sdk::analytics::AdType::Rewarded;
    case AdType::Banner:
        return sdk::analytics::AdType::Banner;
    }
    // Reached only by a value outside the kinds named above.
    return sdk::analytics::AdType::Other;
}

} // namespace

// The amount is mantissa times ten to the exponent, so adding 6 to the exponent turns units into
// millionths: 1.99 is 199 with exponent -2, which becomes 4 and gives 1990000. A zero value ends
// both loops at once, however large the exponent.
int64_t AppMetricaAnalytics::PriceMicros(const Decimal& amount) {
    int64_t value = amount.Mantissa();
    int exponent = amount.Exponent() + 6;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 10;
    for (; exponent > 0 && value != 0; --exponent) {
        // Tested before multiplying because signed overflow is undefined in C++. A value exactly
        // at the limit still fits after one more factor of ten.
        if (value > limit || value < -limit)
            return value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        value *= 10;
    }
    // Cutting one digit at a time gives the same result as a single cut: 1.2345678 arrives as
    // 12345678 with exponent -1 and leaves as 1234567.
    for (; exponent < 0 && value != 0; ++exponent)
        value /= 10; // C++ division truncates toward zero
    return value;
}

// The null check here is what lets the senders dereference Shared() without testing it again, so
// they must call this first.
bool AppMetricaAnalytics::Enabled() const {
    if (!Contains(settings.EnabledProviders, AnalyticsProviderType::AppMetrica))
        return false;
    sdk::analytics::AnalyticsSdk* sdk = sdk::analytics::AnalyticsSdk::Shared();
    return sdk && sdk->IsActivated();
}

// Reading uses the flag up: a second call gets false even within the same run.
bool AppMetricaAnalytics::IsFirstLaunch() {
    if (Save::GetInt(APPMETRICA_FIRST_LAUNCH, 1) == 1) {
        Save::SetInt(APPMETRICA_FIRST_LAUNCH, 0);
        return true;
    }
    return false;
}

void AppMetricaAnalytics::Initialize(const AnalyticsSettings& settings_) {
    settings = settings_;
    const AnalyticsSettings::AppMetricaSettings& s = settings.AppMetrica;
    sdk::analytics::ActivationConfig config;
    config.ApiKey = s.ApiKey;
    config.CrashReporting = s.CrashReporting;
    config.SessionTimeout = s.SessionTimeout;
    config.LocationTracking = s.LocationTracking;
    config.Logs = Contains(settings.LoggedProviders, AnalyticsProviderType::AppMetrica);
    // Must be evaluated once per activation, since the call clears the saved flag. The first
    // launch gives false here, later ones true.
    config.FirstActivationAsUpdate = !IsFirstLaunch();
    config.DataSendingEnabled = s.DataSendingEnabled;
    config.RevenueAutoTrackingEnabled = s.RevenueAutoTrackingEnabled;
    if (sdk::analytics::AnalyticsSdk* sdk = sdk::analytics::AnalyticsSdk::Shared())
        sdk->Activate(config);
    else
        engine::LogError("[Analytics] [AppMetrica] No analytics SDK is published; nothing is reported.");
    // Set even when no SDK was found, so IsInitialized does not tell whether reports go out;
    // Enabled decides that.
    isInitialized = true;
}

void AppMetricaAnalytics::SendEvent(const std::string& name) {
    if (!Enabled())
        return;
    sdk::analytics::AnalyticsSdk& sdk = *sdk::analytics::AnalyticsSdk::Shared();
    sdk.ReportEvent(name);
    sdk.SendEventsBuffer();
}

// Has no Enabled check of its own, because both overloads it forwards to make one.
void AppMetricaAnalytics::SendEvent(const std::string& name, const std::optional<std::string>& value) {
    if (!value) {
        SendEvent(name);
        return;
    }
    AnalyticsValues values;
    // The value becomes a key with an empty string beside it: "gold" is sent as {"gold":""}.
    values.emplace(*value, "");
    SendEvent(name, values);
}

void AppMetricaAnalytics::SendEvent(const std::string& name, const AnalyticsValues& values) {
    if (!Enabled())
        return;
    // Starting from an explicit object makes an empty set of values print as {}; a
    // default-constructed JSON value would print as null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        object[key] = value;
    // dump() is locale-independent; it throws on text that is not UTF-8, which the fan-out reports.
    const std::string payload = object.dump();
    sdk::analytics::AnalyticsSdk& sdk = *sdk::analytics::AnalyticsSdk::Shared();
    sdk.ReportEvent(name, payload);
    sdk.SendEventsBuffer();
}

void AppMetricaAnalytics::SendAdRevenue(const std::string&, const AdRevenueData& data) {
    if (!Enabled())
        return;
    sdk::analytics::AdRevenue revenue;
    revenue.AdRevenueAmount = data.AdRevenue().ToString();
    revenue.Currency = data.Currency();
    revenue.Type = SdkAdType(data.AdType);
    revenue.AdNetwork = data.AdNetwork;
    revenue.AdUnitId = data.AdUnitId;
    revenue.AdUnitName = data.AdUnitName;
    revenue.AdPlacementId = data.AdPlacementId;
    revenue.AdPlacementName = data.Placement;
    revenue.Precision = data.Precision;
    revenue.Payload = data.Payload;
    sdk::analytics::AnalyticsSdk& sdk = *sdk::analytics::AnalyticsSdk::Shared();
    sdk.ReportAdRevenue(revenue);
    sdk.SendEventsBuffer();
    // Comes after the report, so a disabled provider, or a throw on the way, leaves no such line
    // in the log.
    Analytics::Log("Report " + data.ToString(), AnalyticsProviderType::AppMetrica);
}

void AppMetricaAnalytics::SendIapRevenue(const std::string&, const IapRevenueData& data) {
    if (!Enabled())
        return;
    sdk::analytics::Revenue revenue;
    // The SDK gets the local price together with the local currency code; the record's UsdPrice is
    // not used here.
    revenue.PriceMicros = PriceMicros(data.LocalizedPrice);
    revenue.Currency = data.CurrencyCode;
    revenue.ProductId = data.ProductID;
    revenue.Quantity = data.Quantity;
    revenue.Payload = data.Payload;
    // Filled by position, so the order of purchase data, signature and transaction id matters.
    revenue.PurchaseReceipt = {data.Data, data.Signature, data.TransactionID};
    sdk::analytics::AnalyticsSdk& sdk = *sdk::analytics::AnalyticsSdk::Shared();
    sdk.ReportRevenue(revenue);
    sdk.SendEventsBuffer();
}

} // namespace Quorval::Master
