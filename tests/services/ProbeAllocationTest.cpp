// The connectivity probe of an idle game, round after round against a local server with no pause between
// rounds: once the first rounds are done, the main thread's frames allocate nothing for it (the request is
// sent again, not made anew).
#include "ServicesFixture.h"
#include "tests/common/CountingAllocator.h"

#include "services/Ads/Ads.h"
#include "services/Runtime/Network.h"
#include "services/Runtime/RoutineRunner.h"
#include "tests/services/ProbeServer.h"

#include <chrono>
#include <thread>

namespace {

using namespace Quorval::Master;

using ProbeAllocation = services_tests::ServicesTest;

TEST_F(ProbeAllocation, RoundsAfterTheFirstAllocateNothingOnTheMainThread) {
    services_tests::ProbeServer server;
    AdsSettings settings;
    settings.PingNetworkCooldown = 0;
    Ads::Initialize(settings);
    Network::SetProbeUrl(server.Url("/status/204"));
    RoutineRunner::Run(Network::CheckConnectionRoutine());
    auto playUntil = [&](int probes) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Network::ProbeCount() < probes && std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Network::ProbeCount() >= probes;
    };
    ASSERT_TRUE(playUntil(Network::ProbeCount() + 3)) << "warm-up rounds";
    const int before = Network::ProbeCount();
    counting_allocator::Scope counted;
    const bool probed = playUntil(before + 5);
    const long allocations = counted.Stop();
    ASSERT_TRUE(probed) << "the probe stopped going out";
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(Network::hasConnection);
    Network::SetProbeUrl(Network::DEFAULT_PROBE_URL);
}

} // namespace
