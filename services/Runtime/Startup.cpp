#include "services/Runtime/Startup.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "services/Ads/Ads.h"
#include "services/Analytics/Analytics.h"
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

} // namespace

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
