#include "services/Runtime/Startup.h"

#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/DataDirectory.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/attribution/AttributionSdk.h"
#include "services/Ads/Ads.h"
#include "services/Analytics/Analytics.h"
#include "services/Runtime/AdPauseForwarder.h"
#include "services/Runtime/FrameEvents.h"
#include "services/Runtime/Network.h"
#include "services/Runtime/RoutineRunner.h"
#include "services/Runtime/ServicesTypes.h"

#include <string>

namespace Quorval::Master {
namespace {

std::shared_ptr<const Settings>& Loaded() {
    static std::shared_ptr<const Settings> settings;
    return settings;
}

// The desktop ad SDK the layer makes when the executable published none; kept for the whole run.
std::unique_ptr<sdk::ads::AdSdk>& OwnAdSdk() {
    // The queue the SDK's callbacks post to is made first, so it is destroyed after the SDK at exit.
    (void)FrameEvents::MainThreadActions();
    static std::unique_ptr<sdk::ads::AdSdk> sdk;
    return sdk;
}

// The desktop analytics and attribution SDKs the layer makes when the executable published none. Made after
// OwnAdSdk's slot, so they are destroyed before the ad SDK the attribution SDK listens to.
std::unique_ptr<sdk::analytics::AnalyticsSdk>& OwnAnalyticsSdk() {
    static std::unique_ptr<sdk::analytics::AnalyticsSdk> sdk;
    return sdk;
}
std::unique_ptr<sdk::attribution::AttributionSdk>& OwnAttributionSdk() {
    static std::unique_ptr<sdk::attribution::AttributionSdk> sdk;
    return sdk;
}

std::shared_ptr<sdk::SdkClock>& SdkClockInUse() {
    static std::shared_ptr<sdk::SdkClock> clock;
    return clock;
}

} // namespace

void Startup::UseSdkClock(std::shared_ptr<sdk::SdkClock> clock) { SdkClockInUse() = std::move(clock); }

bool Startup::SettleSdks() {
    bool settled = true;
    if (OwnAdSdk() && !OwnAdSdk()->WaitIdle()) {
        engine::LogError("[Quorval.Master] The ad SDK did not settle within its wait bound");
        settled = false;
    }
    if (OwnAttributionSdk() && !OwnAttributionSdk()->WaitIdle()) {
        engine::LogError("[Quorval.Master] The attribution SDK did not settle within its wait bound");
        settled = false;
    }
    return settled;
}

void Startup::EnsureAnalyticsSdks() {
    sdk::ads::AdSdk* ownAdSdk = OwnAdSdk().get();
    if (sdk::analytics::AnalyticsSdk::Shared() && sdk::attribution::AttributionSdk::Shared())
        return;
    // Resolve logs why when there is no data directory; analytics then reports that no SDK is published.
    std::optional<std::filesystem::path> dir = engine::DataDirectory::ResolveForProcess();
    if (!dir)
        return;
    if (!sdk::analytics::AnalyticsSdk::Shared()) {
        OwnAnalyticsSdk() = std::make_unique<sdk::analytics::AnalyticsSdk>(*dir);
        sdk::analytics::AnalyticsSdk::SetShared(OwnAnalyticsSdk().get());
    }
    if (!sdk::attribution::AttributionSdk::Shared()) {
        // Linked to the ad SDK only when that one is ours too, so it never outlives what it listens to.
        OwnAttributionSdk() = std::make_unique<sdk::attribution::AttributionSdk>(
            *dir, sdk::attribution::AttributionConfig::FromEnvironment(), ownAdSdk, SdkClockInUse());
        sdk::attribution::AttributionSdk::SetShared(OwnAttributionSdk().get());
    }
}

void Startup::Shutdown() {
    if (OwnAttributionSdk())
        OwnAttributionSdk()->Shutdown();
    if (OwnAdSdk())
        OwnAdSdk()->Shutdown();
}

void Startup::EnsureAdSdk() {
    if (sdk::ads::AdSdk::Shared())
        return;
    OwnAdSdk() = std::make_unique<sdk::ads::AdSdk>(sdk::ads::AdsConfig::FromEnvironment(), SdkClockInUse());
    OwnAdSdk()->SetApplicationPauseListener(std::make_shared<AdPauseForwarder>());
    sdk::ads::AdSdk::SetShared(OwnAdSdk().get());
}

std::shared_ptr<const Settings> Startup::LoadSettings() {
    if (engine::Resources::Find(Settings::AssetName).empty()) {
        engine::LogError(std::string("[Quorval.Master] No settings asset \"") + Settings::AssetName +
                         "\" in the resources; running on default settings.");
        return std::make_shared<Settings>();
    }
    std::shared_ptr<const Settings> settings = engine::Resources::Load<Settings>(Settings::AssetName);
    if (!settings) {
        engine::LogError(std::string("[Quorval.Master] Settings asset \"") + Settings::AssetName +
                         "\" could not be read; running on default settings.");
        return std::make_shared<Settings>();
    }
    return settings;
}

void Startup::RegisterLoadHook() {
    engine::LoadHooks::Add(engine::LoadTime::BeforeFirstScene, "Quorval.Master.Startup", &Startup::OnLoad);
}

void Startup::OnLoad() {
    RegisterServicesTypes();
    EnsureAdSdk();
    EnsureAnalyticsSdks();
    Loaded() = LoadSettings();
    engine::Log("[Quorval.Master] Start-up: settings ready");
    Ads::Initialize(Loaded()->AdsSettings);
    engine::Log("[Quorval.Master] Start-up: ads initialised");
    Analytics::Initialize(Loaded()->AnalyticsSettings);
    engine::Log("[Quorval.Master] Start-up: analytics initialised");
    RoutineRunner::Run(Network::CheckConnectionRoutine());
    engine::Log("[Quorval.Master] Start-up: connectivity probe started");
}

const Settings& Startup::LoadedSettings() {
    static const Settings defaults;
    return Loaded() ? *Loaded() : defaults;
}

} // namespace Quorval::Master
