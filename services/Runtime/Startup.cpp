#include "services/Runtime/Startup.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Ads.h"
#include "services/Analytics/Analytics.h"
#include "services/Runtime/AdPauseForwarder.h"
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
    static std::unique_ptr<sdk::ads::AdSdk> sdk;
    return sdk;
}

} // namespace

void Startup::EnsureAdSdk() {
    if (sdk::ads::AdSdk::Shared())
        return;
    OwnAdSdk() = std::make_unique<sdk::ads::AdSdk>();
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

void Startup::OnLoad() {
    RegisterServicesTypes();
    EnsureAdSdk();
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
