#pragma once

#include "tests/services/FakeProvider.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkReachability.h"
#include "game/Ads/AdsManager.h"
#include "game/Ads/BannerVisibilityService.h"
#include "services/Ads/Ads.h"
#include "services/Data/MemorySave.h"
#include "services/Data/Save.h"
#include "services/Runtime/FrameEvents.h"
#include "services/Runtime/Network.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game_tests {

// The services layer's ads facade over a recording provider, for a test fixture's World: no interstitial
// cooldown, a banner ready and no full-screen ad until the test says so, the network reachable (so the
// house ad does not stand in). Made after the World, dropped before it.
class FakeAdsFacade {
public:
    FakeAdsFacade() {
        Quorval::Master::Save::SetImplementation(std::make_shared<Quorval::Master::MemorySave>());
        engine::NetworkReachability::SetOverride(engine::Reachability::ReachableViaLocalAreaNetwork);
        Quorval::Master::Network::hasConnection = true;
        Quorval::Master::AdsSettings settings;
        settings.FirstInterFirstSessionCooldown = 0;
        settings.InterCooldown = 0;
        auto owned = std::make_unique<services_tests::FakeProvider>();
        provider = owned.get();
        provider->ready[Quorval::Master::AdType::Banner] = true;
        Quorval::Master::Ads::Initialize(settings, std::move(owned));
        provider->calls.clear();
    }
    ~FakeAdsFacade() {
        Quorval::Master::Ads::SetProvider(nullptr);
        Quorval::Master::FrameEvents::OnPause.Clear();
        Quorval::Master::FrameEvents::OnFocus.Clear();
        Quorval::Master::FrameEvents::OnUpdate.Clear();
        Quorval::Master::Save::SetImplementation(nullptr);
        engine::NetworkReachability::SetOverride(std::nullopt);
    }
    FakeAdsFacade(const FakeAdsFacade&) = delete;
    FakeAdsFacade& operator=(const FakeAdsFacade&) = delete;

    [[nodiscard]] int Count(const std::string& call) const {
        return static_cast<int>(std::count(provider->calls.begin(), provider->calls.end(), call));
    }

    services_tests::FakeProvider* provider = nullptr;
};

} // namespace game_tests
