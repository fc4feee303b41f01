/*
 * Connects the attribution SDK and routes events, purchases and paid impressions to it on the main
 * thread. Initialize ties the connection to the ad SDK; Connect fetches the shared instance,
 * configures and starts it, chooses how impressions travel and may start the attribution import.
 * Events sent before isInitialized is set wait in postponedActions, which Connect drains, while
 * revenue calls bypass that queue. SDK callbacks pass through PostWhileAlive, so the lifetime
 * token decides whether they still run. The first attribution answer also reports the install and
 * sets a saved key that silences later reports.
 */
#include "services/Analytics/Providers/TenjinAnalytics.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/attribution/AttributionSdk.h"
#include "services/Ads/AdRevenueData.h"
#include "services/Analytics/Analytics.h"
#include "services/Analytics/ConversionValues.h"
#include "services/Analytics/IapRevenueData.h"
#include "services/Data/Save.h"
#include "services/Runtime/FrameEvents.h"

#include <utility>

namespace Quorval::Master {
namespace {

constexpr AnalyticsProviderType TENJIN = AnalyticsProviderType::Tenjin;

void LogSetupError(const std::string& message) { engine::LogError("[Analytics] [Tenjin] " + message); }

// Any thread: hands `action` to the main thread, where it runs only while `alive` has not expired. Callers
// on SDK threads touch nothing but their own copies.
void PostWhileAlive(std::weak_ptr<bool> alive, const char* what, std::function<void()> action) {
    FrameEvents::MainThreadActions().Post([alive = std::move(alive), what, action = std::move(action)] {
        // Tested when the action runs, not when it is posted: the provider may be destroyed in
        // between, and the actions hold a raw `this`.
        if (!alive.expired())
            Analytics::Guarded(TENJIN, what, action);
    });
}

} // namespace

// Defaulted here rather than in the header, because the unique_ptr member needs the complete
// ConversionValues type to destroy it.
TenjinAnalytics::TenjinAnalytics() = default;
TenjinAnalytics::~TenjinAnalytics() = default;

bool TenjinAnalytics::Enabled() const { return Contains(settings.EnabledProviders, TENJIN); }

void TenjinAnalytics::Initialize(const AnalyticsSettings& settings_) {
    // Kept first, because Enabled() reads the provider mask from this copy.
    settings = settings_;
    if (!Enabled())
        return;
    apiKey = settings.Tenjin.ApiKeyAndroid;
    sdk::ads::AdSdk* adSdk = sdk::ads::AdSdk::Shared();
    if (!adSdk) {
        LogSetupError("No ad SDK is published; attribution never connects.");
        return;
    }
    // The initialised event comes once, on the ad SDK's thread; the check after subscribing covers an SDK
    // that was up before us. Either way the connection runs once, on the main thread.
    auto connectOnce = [this] {
        // If the SDK becomes ready between Subscribe and the IsInitialized check, two calls are
        // queued: the first sets the flag and connects, the second returns here. A plain bool is
        // enough, since both run on the main thread. A focus gain calls Connect directly and does
        // not consult this flag.
        if (adSdkInitialisedSeen)
            return;
        adSdkInitialisedSeen = true;
        Connect();
    };
    // A weak copy, since a shared one held by the subscription would keep the token alive after
    // the provider is gone.
    std::weak_ptr<bool> alive = lifetime;
    adSdk->Callbacks().OnSdkInitialized.Subscribe(
        [alive, connectOnce](const sdk::ads::SdkConfiguration&) { PostWhileAlive(alive, "Connect", connectOnce); });
    if (adSdk->IsInitialized())
        PostWhileAlive(alive, "Connect", connectOnce);
}

void TenjinAnalytics::Connect() {
    if (!Enabled())
        return;
    sdk::attribution::AttributionSdk* attribution = sdk::attribution::AttributionSdk::Shared();
    if (!attribution) {
        LogSetupError("No attribution SDK is published; attribution stays off.");
        return;
    }
    tenjinInstance = attribution->GetInstance(apiKey);
    conversionValues = std::make_unique<ConversionValues>(tenjinInstance);
    // Logging, consent and store type are applied to the instance before its Connect() call starts
    // the session.
    if (Contains(settings.LoggedProviders, TENJIN))
        tenjinInstance->DebugLogs();
    if (settings.Tenjin.OptInOutUsingCMP)
        tenjinInstance->OptInOutUsingCmp();
    tenjinInstance->SetAppStoreType(settings.Tenjin.StoreType);
    tenjinInstance->Connect();
    switch (settings.Tenjin.ImpressionsMethodType) {
    case AnalyticsSettings::TenjinSettings::ImpressionsMethod::Json:
        SubscribeJsonImpressions();
        break;
    case AnalyticsSettings::TenjinSettings::ImpressionsMethod::Subscribe:
        tenjinInstance->SubscribeAdImpressions();
        break;
    case AnalyticsSettings::TenjinSettings::ImpressionsMethod::None:
        break;
    }
    if (settings.Tenjin.ImportAttributionToAppMetrica)
        StartAttributionImport();
    // Set before the event is raised, so a listener that sends an event passes straight through
    // Send, ahead of those still held back.
    isInitialized = true;
    onInitialized.Raise();
    while (!postponedActions.empty()) {
        // Moved out and popped before it runs, so the queue no longer contains it if the action
        // fails or sends something itself.
        std::function<void()> action = std::move(postponedActions.front());
        postponedActions.pop_front();
        Analytics::Guarded(TENJIN, "a held-back event", action);
    }
}

void TenjinAnalytics::OnApplicationFocus(bool focus) {
    if (focus)
        Connect();
}

// Drops the action when disabled, queues it before the first connection, and otherwise runs it
// inside the caller's call. Actions must capture their text by value, because a queued one
// outlives the caller's references. The raw `this` in them holds, since the queue is a member and
// goes with the provider.
void TenjinAnalytics::Send(std::function<void()> action) {
    if (!Enabled())
        return;
    if (!isInitialized) {
        postponedActions.push_back(std::move(action));
        return;
    }
    action();
}

void TenjinAnalytics::SendEvent(const std::string& name) {
    Send([this, name] { tenjinInstance->SendEvent(name); });
}

void TenjinAnalytics::SendEvent(const std::string& name, const std::optional<std::string>& value) {
    // Only a missing value turns into a plain event; an empty string is still sent as a value.
    if (!value) {
        SendEvent(name);
        return;
    }
    Send([this, name, text = *value] { tenjinInstance->SendEvent(name, text); });
}

void TenjinAnalytics::SendEvent(const std::string&, const AnalyticsValues&) {
    Analytics::LogError("Tenjin can't send event with values!", TENJIN);
}

void TenjinAnalytics::SendAdRevenue(const std::string& name, const AdRevenueData& data) {
    // Checked here instead of going through Send, which would queue early revenue rather than drop
    // it.
    if (!isInitialized || !tenjinInstance)
        return;
    // Decimal text: no exponent, "." as the separator, whatever the process locale.
    tenjinInstance->SendEvent(name, data.AdRevenue().ToString());
}

void TenjinAnalytics::SendIapRevenue(const std::string&, const IapRevenueData& data) {
    if (!isInitialized || !tenjinInstance)
        return;
    // Quantity and price go separately, with no multiplication here; the currency is fixed because
    // the price is already in dollars.
    tenjinInstance->Transaction(data.ProductID, "USD", data.Quantity, data.UsdPrice, "", data.Data, data.Signature);
}

void TenjinAnalytics::SubscribeJsonImpressions() {
    // Once per provider: a second connection must not pass each impression on twice.
    if (jsonImpressionsSubscribed)
        return;
    sdk::ads::AdSdk* adSdk = sdk::ads::AdSdk::Shared();
    if (!adSdk) {
        LogSetupError("No ad SDK is published; impressions are not passed on.");
        return;
    }
    // Set only once the ad SDK was found, so a failed attempt leaves the next connection free to
    // try again.
    jsonImpressionsSubscribed = true;
    std::weak_ptr<bool> alive = lifetime;
    // One handler serves all five formats, as the format travels in info.AdFormat. The posted
    // action copies `info`, because the reference may not outlast the callback.
    auto handler = [this, alive](const std::string&, const sdk::ads::AdInfo& info) {
        PostWhileAlive(alive, "an ad impression", [this, info] { PassImpression(info); });
    };
    sdk::ads::AdSdkCallbacks& callbacks = adSdk->Callbacks();
    callbacks.Interstitial.OnAdRevenuePaid.Subscribe(handler);
    callbacks.Rewarded.OnAdRevenuePaid.Subscribe(handler);
    callbacks.Banner.OnAdRevenuePaid.Subscribe(handler);
    callbacks.AppOpen.OnAdRevenuePaid.Subscribe(handler);
    callbacks.MRec.OnAdRevenuePaid.Subscribe(handler);
}

void TenjinAnalytics::PassImpression(const sdk::ads::AdInfo& info) {
    if (!tenjinInstance)
        return;
    sdk::ads::AdSdk* adSdk = sdk::ads::AdSdk::Shared();
    const std::string country = adSdk ? adSdk->GetSdkConfiguration().CountryCode : std::string();
    // The ordered type writes the members in the order listed here; plain nlohmann::json would
    // sort them by name.
    const nlohmann::ordered_json record{
        {"creative_id", info.CreativeIdentifier},
        {"placement", info.Placement},
        {"format", info.AdFormat},
        {"country", country},
        {"ad_revenue_currency", "USD"},
        {"network_placement", info.NetworkPlacement},
        {"revenue_precision", info.RevenuePrecision},
        {"ad_unit_id", info.AdUnitIdentifier},
        // A JSON number; NaN or infinity (which JSON cannot hold) counts as 0, as in the revenue records.
        {"revenue", AdRevenueData::GetFiniteDoubleOrDefault(info.Revenue, 0.0)},
        {"network_name", info.NetworkName},
    };
    tenjinInstance->AdImpressionFromJson(record.dump());
}

void TenjinAnalytics::StartAttributionImport() {
    IAnalyticsProvider* appMetrica = Analytics::Provider(AnalyticsProviderType::AppMetrica);
    if (!appMetrica) {
        LogSetupError("No AppMetrica provider to import the attribution into.");
        return;
    }
    // Subscribing comes first in both cases: if AppMetrica is already up, the direct call below
    // removes the subscription again.
    appMetrica->OnInitialized().Add(this, &TenjinAnalytics::ImportAttribution);
    if (appMetrica->IsInitialized())
        ImportAttribution();
}

void TenjinAnalytics::ImportAttribution() {
    // Unsubscribes first, so a later raise of the AppMetrica event does not repeat this import; a
    // new connection subscribes anew.
    if (IAnalyticsProvider* appMetrica = Analytics::Provider(AnalyticsProviderType::AppMetrica))
        appMetrica->OnInitialized().Remove(this, &TenjinAnalytics::ImportAttribution);
    if (!tenjinInstance)
        return;
    // Answered on the attribution SDK's thread.
    std::weak_ptr<bool> alive = lifetime;
    tenjinInstance->GetAttributionInfo([this, alive](const std::map<std::string, std::string>& info) {
        PostWhileAlive(alive, "the attribution import", [this, info] { OnAttributionInfo(info); });
    });
}

void TenjinAnalytics::OnAttributionInfo(const std::map<std::string, std::string>& info) {
    if (sdk::analytics::AnalyticsSdk* analytics = sdk::analytics::AnalyticsSdk::Shared())
        analytics->ReportExternalAttribution(sdk::analytics::ExternalAttribution::FromAttributionSdk(info));
    // The attribution above is passed on with each answer; everything below happens once per
    // installation.
    if (Save::HasKey(INSTALLED_KEY))
        return;
    AnalyticsPairs byteBrew;
    // With ad_network = "x", AppMetrica gets the pair ad_network: x and ByteBrew gets source: ad
    // plus ad_network: x. Without that entry, AppMetrica gets the text "organic" and ByteBrew gets
    // source: organic.
    if (auto network = info.find("ad_network"); network != info.end()) {
        Analytics::SendEvent(AnalyticsProviderType::AppMetrica, NEW_INSTALL_EVENT,
                             AnalyticsPairs{{"ad_network", network->second}});
        byteBrew = {{"source", "ad"}, {"ad_network", network->second}};
    } else {
        Analytics::SendEvent(AnalyticsProviderType::AppMetrica, NEW_INSTALL_EVENT,
                             std::optional<std::string>("organic"));
        byteBrew = {{"source", "organic"}};
    }
    Analytics::SendEvent(AnalyticsProviderType::ByteBrew, NEW_INSTALL_EVENT, byteBrew);
    // Written last, so a run that ends before this line reports the install again at the next
    // answer.
    Save::SetInt(INSTALLED_KEY, 1);
}

} // namespace Quorval::Master
