/*
 * Routes events and revenue reports to a set of analytics providers. Initialize stores the
 * settings, starts the providers and then hooks the ad notices; from there direct calls and ad
 * notices alike end in RunOn, which picks providers by the enabled set and the call's mask and
 * runs each inside Guarded, so one that throws does not stop the rest. The shared state sits
 * behind Data() and has no lock, which is why the banner notice from the SDK's thread is posted to
 * the main thread first.
 */
#include "services/Analytics/Analytics.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Ads.h"
#include "services/Analytics/Providers/AppMetricaAnalytics.h"
#include "services/Analytics/Providers/ByteBrewAnalytics.h"
#include "services/Analytics/Providers/FacebookAnalytics.h"
#include "services/Analytics/Providers/FirebaseAnalytics.h"
#include "services/Analytics/Providers/TenjinAnalytics.h"
#include "services/Analytics/UsdCurrency.h"
#include "services/Runtime/FrameEvents.h"

#include <fmt/format.h>

#include <exception>
#include <set>

namespace Quorval::Master {
namespace {

struct AnalyticsData {
    AnalyticsSettings settings;
    Analytics::ProviderList providers;
    bool initialized = false;
    // Replaced by every Initialize: SDK handlers of an earlier start see it expired and do nothing.
    std::shared_ptr<bool> generation = std::make_shared<bool>(true);
};

// Built on the first call, so it does not depend on the order in which globals of other source
// files are constructed.
AnalyticsData& Data() {
    static AnalyticsData data;
    return data;
}

// The facade's subscriber on the ad provider's events, so a second start can remove it by identity.
struct AdHooks {
    void Revenue(AdType type, const AdRevenueData& data) { Analytics::OnAdRevenue(type, data); }
    void Completed(AdType type, const std::string& placement) { Analytics::OnAdCompleted(type, placement); }
    void LocalCompleted(const std::string& placement) { Analytics::OnLocalAdCompleted(placement); }
};
// Add and Remove must be given this same object; it holds no state and only forwards to the static
// methods.
AdHooks adHooks;

std::string Line(AnalyticsProviderType type, const std::string& message) {
    return "[Analytics] [" + AnalyticsProviderTypeName(type) + "] " + message;
}

// The fan-out with a label for failures.
void RunOn(AnalyticsProviderType mask, const std::string& what,
           const std::function<void(IAnalyticsProvider&)>& action) {
    // Calling an empty std::function throws, which would log one failure for each selected
    // provider.
    if (!action)
        return;
    AnalyticsData& d = Data();
    for (const auto& [type, provider] : d.providers) {
        // Both sets must contain the type: with only Firebase enabled, a mask of Firebase and
        // Tenjin reaches Firebase alone.
        if (!provider || !Contains(d.settings.EnabledProviders, type) || !Contains(mask, type))
            continue;
        // A plain reference, because lambdas cannot capture structured bindings before C++20.
        IAnalyticsProvider& target = *provider;
        Analytics::Guarded(type, what, [&] { action(target); });
    }
}

} // namespace

void Analytics::Initialize(const AnalyticsSettings& settings) {
    // The order here is the order of start-up and of every later fan-out.
    ProviderList providers;
    providers.emplace_back(AnalyticsProviderType::AppMetrica, std::make_unique<AppMetricaAnalytics>());
    providers.emplace_back(AnalyticsProviderType::Facebook, std::make_unique<FacebookAnalytics>());
    providers.emplace_back(AnalyticsProviderType::Firebase, std::make_unique<FirebaseAnalytics>());
    providers.emplace_back(AnalyticsProviderType::Tenjin, std::make_unique<TenjinAnalytics>());
    providers.emplace_back(AnalyticsProviderType::ByteBrew, std::make_unique<ByteBrewAnalytics>());
    Initialize(settings, std::move(providers));
}

void Analytics::Initialize(const AnalyticsSettings& settings, ProviderList providers) {
    AnalyticsData& d = Data();
    // Stored before any provider starts, since Log and LogError read LoggedProviders from here.
    d.settings = settings;
    d.generation = std::make_shared<bool>(true);
    d.initialized = true;
    UsdCurrency::Initialize();
    // On a repeated start this destroys the previous providers, so pointers obtained earlier from
    // Provider() dangle.
    d.providers = std::move(providers);
    // Every provider, enabled or not: each decides for itself what its settings allow.
    for (const auto& [type, provider] : d.providers)
        if (provider) {
            IAnalyticsProvider& target = *provider;
            // Passes the stored copy, which outlives this call, and not the caller's argument. A
            // provider that throws here stays in the list and still receives later events.
            Guarded(type, "Initialize", [&] { target.Initialize(d.settings); });
        }
    // Comes last, so that an ad notice cannot reach a provider that has not been started.
    SubscribeAdHooks();
}

void Analytics::SubscribeAdHooks() {
    const bool showEvents = Data().settings.SendAdShowEventsToAppMetrica;
    if (IAdsProvider* provider = Ads::Provider()) {
        // Removing first keeps a second start from reporting each impression twice. The completion
        // hooks are removed even when show events are now off, which ends those of an earlier
        // start.
        provider->OnAdRevenue().Remove(&adHooks, &AdHooks::Revenue);
        provider->OnAdCompleted().Remove(&adHooks, &AdHooks::Completed);
        provider->OnLocalAdCompleted().Remove(&adHooks, &AdHooks::LocalCompleted);
        provider->OnAdRevenue().Add(&adHooks, &AdHooks::Revenue);
        if (showEvents) {
            provider->OnAdCompleted().Add(&adHooks, &AdHooks::Completed);
            provider->OnLocalAdCompleted().Add(&adHooks, &AdHooks::LocalCompleted);
        }
    } else {
        engine::LogError("[Analytics] No ad provider (Ads::Initialize runs first); ad revenue is not reported.");
    }
    // Reached without an ad provider too: the banner notice comes straight from the SDK and needs
    // only the setting.
    if (!showEvents)
        return;
    sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Shared();
    if (!sdk) {
        engine::LogError("[Analytics] No ad SDK is published; \"banner_show\" is not reported.");
        return;
    }
    // Raised on the ad SDK's thread: handed to the main thread before it touches the providers.
    std::weak_ptr<bool> alive = Data().generation;
    // This subscription is not removed on a restart; the handler turns idle instead. The expiry
    // test runs inside the posted action, on the thread that replaces the generation, so a load
    // posted before a restart is dropped as well.
    sdk->Callbacks().Banner.OnAdLoaded.Subscribe([alive](const std::string&, const sdk::ads::AdInfo&) {
        FrameEvents::MainThreadActions().Post([alive] {
            if (!alive.expired())
                Analytics::OnBannerLoaded();
        });
    });
}

bool Analytics::IsInitialized() { return Data().initialized; }

const AnalyticsSettings& Analytics::Settings() { return Data().settings; }

const Analytics::ProviderList& Analytics::Providers() { return Data().providers; }

// Compares for equality, not with Contains, so a combined mask finds nothing unless a provider was
// registered under that very value.
IAnalyticsProvider* Analytics::Provider(AnalyticsProviderType type) {
    for (const auto& [kind, provider] : Data().providers)
        if (kind == type)
            return provider.get();
    return nullptr;
}

void Analytics::ExecuteOnProviders(AnalyticsProviderType mask,
                                   const std::function<void(IAnalyticsProvider&)>& action) {
    RunOn(mask, "an action", action);
}

void Analytics::SendEvent(AnalyticsProviderType mask, const std::string& name) {
    // Capturing by reference works here and in the calls below because RunOn finishes every action
    // before it returns.
    RunOn(mask, "SendEvent '" + name + "'", [&](IAnalyticsProvider& p) { p.SendEvent(name); });
}

void Analytics::SendEvent(AnalyticsProviderType mask, const std::string& name,
                          const std::optional<std::string>& value) {
    RunOn(mask, "SendEvent '" + name + "'", [&](IAnalyticsProvider& p) { p.SendEvent(name, value); });
}

void Analytics::SendEvent(AnalyticsProviderType mask, const std::string& name, const AnalyticsValues& values) {
    RunOn(mask, "SendEvent '" + name + "'", [&](IAnalyticsProvider& p) { p.SendEvent(name, values); });
}

void Analytics::SendEvent(AnalyticsProviderType mask, const std::string& name, const AnalyticsPairs& pairs) {
    // All pairs are checked before the first provider is called, so a bad list reaches none of
    // them. With keys "a", "b", "a" the third insert fails and the event is dropped; in the map
    // below the later "a" would silently overwrite the first.
    std::set<std::string> keys;
    for (const auto& [key, value] : pairs) {
        if (key.empty()) {
            engine::LogError(fmt::format("[Analytics] Event '{}': a value without a key; nothing sent", name));
            return;
        }
        if (!keys.insert(key).second) {
            engine::LogError(fmt::format("[Analytics] Event '{}': key '{}' is given twice; nothing sent", name, key));
            return;
        }
    }
    // Built anew for every provider: a provider may keep or change what it is given.
    RunOn(mask, "SendEvent '" + name + "'", [&](IAnalyticsProvider& p) {
        AnalyticsValues values;
        for (const auto& [key, value] : pairs)
            values[key] = value;
        p.SendEvent(name, values);
    });
}

void Analytics::SendAdRevenue(AnalyticsProviderType mask, const std::string& name, const AdRevenueData& data) {
    RunOn(mask, "SendAdRevenue '" + name + "'", [&](IAnalyticsProvider& p) { p.SendAdRevenue(name, data); });
}

void Analytics::SendIapRevenue(const sdk::store::Product* product) {
    SendIapRevenue(Data().settings.IapRevenueReceivers, product);
}

void Analytics::SendIapRevenue(AnalyticsProviderType mask, const sdk::store::Product* product) {
    // A null product is passed on too and comes back as an error, so Record is read only after
    // this test.
    IapRevenueData::BuildResult built = IapRevenueData::FromProduct(product);
    if (!built) {
        engine::LogError("[Analytics] Purchase not reported: " + built.Error);
        return;
    }
    SendIapRevenue(mask, IAP_REVENUE_EVENT, *built.Record);
}

void Analytics::SendIapRevenue(AnalyticsProviderType mask, const std::string& name, const IapRevenueData& data) {
    RunOn(mask, "SendIapRevenue '" + name + "'", [&](IAnalyticsProvider& p) { p.SendIapRevenue(name, data); });
}

void Analytics::Log(const std::string& message, AnalyticsProviderType type) {
    // LoggedProviders is independent of EnabledProviders: a disabled provider can still log, and
    // an enabled one can be silent.
    if (Contains(Data().settings.LoggedProviders, type))
        engine::Log(Line(type, message));
}

void Analytics::LogError(const std::string& message, AnalyticsProviderType type) {
    if (Contains(Data().settings.LoggedProviders, type))
        engine::LogError(Line(type, message));
}

void Analytics::Guarded(AnalyticsProviderType type, const std::string& what, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        // Goes to the engine log directly, past the LoggedProviders filter, so failures show even
        // for providers whose own logging is off.
        engine::LogError(Line(type, fmt::format("{} failed: {}", what, e.what())));
    } catch (...) {
        // Catches thrown values that are not std::exception and so carry no text to print.
        engine::LogError(Line(type, what + " failed"));
    }
}

void Analytics::OnAdRevenue(AdType, const AdRevenueData& data) {
    // The ad kind is dropped; the settings choose the receivers, which RunOn still narrows to the
    // enabled providers.
    SendAdRevenue(Data().settings.AdRevenueReceivers, AD_REVENUE_EVENT, data);
}

void Analytics::OnAdCompleted(AdType type, const std::string& placement) {
    // Tested in this order, each match sending its event: one completion of several kinds sends several.
    struct ShowEvent {
        int32_t kinds;
        const char* name;
    };
    constexpr int32_t I = static_cast<int32_t>(AdType::Interstitial);
    constexpr int32_t R = static_cast<int32_t>(AdType::Rewarded);
    constexpr int32_t A = static_cast<int32_t>(AdType::AppOpen);
    static constexpr ShowEvent rows[] = {{A, "appopen_show"}, {R, "reward_show"},  {I, "inter_show"},
                                         {I | A, "IA_show"},  {I | R, "IR_show"}, {I | R | A, "IRA_show"}};
    const int32_t bits = static_cast<int32_t>(type);
    // A row matches when all its bits are present: Interstitial with Rewarded sends "reward_show",
    // "inter_show" and "IR_show", but neither row that needs AppOpen. A type with none of the
    // three bits sends nothing.
    for (const ShowEvent& row : rows)
        if ((bits & row.kinds) == row.kinds)
            SendEvent(AnalyticsProviderType::AppMetrica, row.name, std::optional<std::string>(placement));
}

// Carries the placement of the request itself, whereas the `completed` notice of LocalAdCycles
// gives the fixed "local_ad".
void Analytics::OnLocalAdCompleted(const std::string& placement) {
    SendEvent(AnalyticsProviderType::AppMetrica, "local_show", std::optional<std::string>(placement));
}

// Sent once per load notice, not per ShowBanner call, and without a placement.
void Analytics::OnBannerLoaded() { SendEvent(AnalyticsProviderType::AppMetrica, "banner_show"); }

} // namespace Quorval::Master
