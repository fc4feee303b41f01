/*
 * Runs the connectivity probe loop against a local server and checks its verdict, its timeout and
 * the wait between probes. Verdicts land in the static Network::hasConnection, and ProbeCount
 * tells how many probes have gone out. The loop advances with game frames while answers arrive in
 * real time, so the tests step frames and sleep by turns.
 */
#include "ServicesFixture.h"

#include "services/Ads/Ads.h"
#include "services/Runtime/Network.h"
#include "services/Runtime/RoutineRunner.h"
#include "tests/services/ProbeServer.h"

#include <chrono>
#include <thread>

namespace {

using namespace Quorval::Master;
using services_tests::ProbeServer;
using services_tests::ServicesTest;

class NetworkProbe : public ServicesTest {
protected:
    NetworkProbe() {
        AdsSettings settings;
        settings.PingNetworkCooldown = 0;
        Ads::Initialize(settings);
    }
    // The address is static, so it must not go on pointing at this test's server, which is
    // destroyed right after.
    ~NetworkProbe() override { Network::SetProbeUrl(Network::DEFAULT_PROBE_URL); }

    // Steps frames (each a sixtieth of a second of game time) while real time passes, until `done` holds.
    template <typename Predicate>
    bool FramesUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the clock and before a frame, so one that already holds
        // steps nothing; the real-time limit turns a hang into false.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    ProbeServer server;
};

TEST_F(NetworkProbe, OnlyAStatusFrom200To299CountsAsConnected) {
    struct Case {
        int status;
        bool connected;
    };
    for (Case c : {Case{204, true}, Case{200, true}, Case{299, true}, Case{300, false}, Case{304, false},
                   Case{404, false}, Case{500, false}}) {
        // Start from the opposite verdict so a probe that never finishes cannot pass.
        Network::hasConnection = !c.connected;
        Network::SetProbeUrl(server.Url("/status/" + std::to_string(c.status)));
        // A 60 s wait keeps the loop to one probe per case, and stopping it below keeps it from
        // writing over the next case's verdict.
        Ads::Settings().PingNetworkCooldown = 60;
        engine::RoutineHandle probe = RoutineRunner::Run(Network::CheckConnectionRoutine());
        EXPECT_TRUE(FramesUntil([&] { return Network::hasConnection == c.connected; })) << "status " << c.status;
        RoutineRunner::Stop(probe);
    }
}

TEST_F(NetworkProbe, AnAnswerLaterThanOneSecondIsOffline) {
    // The slow path would in the end answer 204, a connected status, so offline can come only from
    // the probe giving up first.
    Network::SetProbeUrl(server.Url("/slow"));
    Ads::Settings().PingNetworkCooldown = 60;
    const auto start = std::chrono::steady_clock::now();
    RoutineRunner::Run(Network::CheckConnectionRoutine());
    ASSERT_TRUE(FramesUntil([] { return !Network::hasConnection; }));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
}

TEST_F(NetworkProbe, WithNoCooldownTheNextProbeGoesOutOnTheFrameAfterTheAnswer) {
    Network::SetProbeUrl(server.Url("/status/204"));
    RoutineRunner::Run(Network::CheckConnectionRoutine());
    // Run goes as far as the first wait at once, so the first probe is already counted.
    const int first = Network::ProbeCount();
    // Hold the frames until the first answer is surely in, then one frame resumes the loop's answer wait
    // and the 0 s wait resumes on the frame after.
    ASSERT_TRUE(FramesUntil([&] { return server.hits >= 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Frames(1);
    EXPECT_EQ(Network::ProbeCount(), first) << "answer seen; now waiting 0 s of real time";
    Frames(1);
    EXPECT_EQ(Network::ProbeCount(), first + 1);
}

TEST_F(NetworkProbe, TheCooldownRunsOnRealTimeWhileTheGameIsPaused) {
    Network::SetProbeUrl(server.Url("/status/204"));
    Ads::Settings().PingNetworkCooldown = 2;
    engine::Time::SetTimeScale(0.0f);
    RoutineRunner::Run(Network::CheckConnectionRoutine());
    const int first = Network::ProbeCount();
    ASSERT_TRUE(FramesUntil([&] { return server.hits >= 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Frames(1);
    // 1.9 s stays short of the 2 s wait; the next 0.2 s makes 2.1 and lets the probe out, although
    // the time scale is 0.
    Frames(1, 1.9);
    EXPECT_EQ(Network::ProbeCount(), first);
    Frames(1, 0.2);
    EXPECT_EQ(Network::ProbeCount(), first + 1);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(NetworkProbe, ThePlatformsNoNetworkWinsOverTheLastProbe) {
    Network::hasConnection = true;
    EXPECT_TRUE(Network::HasConnection());
    // HasConnection needs a reachable platform and a good last verdict. The override leaves the
    // stored verdict alone, so the answer is true again once the platform is reachable.
    engine::NetworkReachability::SetOverride(engine::Reachability::NotReachable);
    EXPECT_FALSE(Network::HasConnection());
    engine::NetworkReachability::SetOverride(engine::Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Network::HasConnection());
    Network::hasConnection = false;
    EXPECT_FALSE(Network::HasConnection());
}

} // namespace
