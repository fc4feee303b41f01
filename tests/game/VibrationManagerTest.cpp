/*
 * Checks which vibration the manager asks the platform for and when it drops a request. A
 * recording bridge stands in for the device: each test sets its API level, availability or
 * failure, makes requests through the manager's static methods and reads the recorded calls. The
 * manager, the installed bridge and the time scale are global, so the fixture resets them around
 * each test. Time moves only through StepFrames, which the cooldown checks depend on.
 */
#include "game/Utils/VibrationManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopVibrationBridge.h"
#include "engine/platform/RecordingVibrationBridge.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Tumblewick::VibrationManager;
using Bridge = engine::RecordingVibrationBridge;
using Call = Bridge::Call;
using Kind = Bridge::Kind;

class VibrationTest : public ::testing::Test {
protected:
    VibrationTest() {
        world.UseSteppedClock();
        VibrationManager::ResetForTests();
        engine::SetVibrationBridge(&bridge);
        world.StepFrames(1, 0.125); // past the cooldown from the start
    }
    ~VibrationTest() override {
        // The manager would otherwise be left with a pointer to this bridge, which is destroyed
        // right after this body.
        engine::SetVibrationBridge(nullptr);
        VibrationManager::ResetForTests();
        engine::Time::SetTimeScale(1.0f);
    }
    engine::World world;
    Bridge bridge;
};

TEST_F(VibrationTest, TheTickFollowsTheApiLevelAndFallsBackToTheDefaultVibration) {
    struct Case {
        const char* device;
        std::optional<int32_t> level;
        bool available, fails;
        Call expected;
    };
    // From 29 the predefined tick is used, at 26 and 27 a one-shot of 1 ms at strength 255, at 24
    // a plain 10 ms. Without a vibrator or an API level, or when the call fails, the default
    // vibration runs.
    const Case cases[] = {
        {"API 30", 30, true, false, {Kind::Predefined, 0, 0, engine::VibrationEffect::Tick}},
        {"API 29", 29, true, false, {Kind::Predefined, 0, 0, engine::VibrationEffect::Tick}},
        {"API 27", 27, true, false, {Kind::OneShot, 1, 255}},
        {"API 26", 26, true, false, {Kind::OneShot, 1, 255}},
        {"API 24", 24, true, false, {Kind::Plain, 10}},
        {"no vibrator", 30, false, false, {Kind::Default}},
        {"no platform", std::nullopt, true, false, {Kind::Default}},
        {"the call fails", 27, true, true, {Kind::Default}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // No time passes between the cases, so without the reset the cooldown would drop every
        // request after the first.
        VibrationManager::ResetForTests();
        bridge.calls.clear();
        bridge.apiLevel = c.level;
        bridge.available = c.available;
        bridge.failRequests = c.fails;
        VibrationManager::Shortest();
        EXPECT_EQ(bridge.calls, std::vector<Call>{c.expected});
    }
}

TEST_F(VibrationTest, RequestsCloserThanTheCooldownInRealTimeAreDroppedAlsoWhileTheGameIsPaused) {
    // Game time stands still from here, so a cooldown measured in it would never end.
    engine::Time::SetTimeScale(0.0f);
    struct Step {
        double gap; // real seconds since the previous request
        bool vibrates;
    };
    // The stepped clock moves real time by exactly the frame time given (binary fractions, so the sums
    // are exact).
    const Step steps[] = {{0.0, true}, {0.03125, false}, {0.03125, true}, {0.0625, true}, {0.046875, false}};
    size_t expected = 0;
    for (const Step& s : steps) {
        if (s.gap > 0)
            world.StepFrames(1, s.gap);
        VibrationManager::Shortest();
        expected += s.vibrates;
        EXPECT_EQ(bridge.calls.size(), expected) << "after a gap of " << s.gap << " s";
    }
    // The two operations share one cooldown, and a failed request still counts as the last one.
    bridge.failRequests = true;
    world.StepFrames(1, 0.06);
    // This request fails and leaves the default vibration as the last call. The next one, 0.02
    // seconds later, must be dropped, or its own call would be last.
    VibrationManager::ShortRandom(5, 5, 9, 9);
    bridge.failRequests = false;
    world.StepFrames(1, 0.02);
    VibrationManager::Shortest();
    EXPECT_EQ(bridge.calls.back().kind, Kind::Default);
}

TEST_F(VibrationTest, ShortRandomClampsLengthAndStrengthAndTakesTheBoundsInEitherOrder) {
    struct Case {
        int32_t minMs, maxMs, minAmp, maxAmp;
        int64_t lowMs, highMs;
        int32_t lowAmp, highAmp;
    };
    // The first row is cut to 1..1000 ms and 1..255, the second has its bounds swapped, the third
    // would overflow if the range were computed before clamping, and the last has equal bounds,
    // with 300 cut to 255.
    const Case cases[] = {
        {0, 5000, 0, 999, 1, 1000, 1, 255},
        {300, 200, 90, 40, 200, 300, 40, 90},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX, 1, 1000, 1, 255},
        {7, 7, 300, 300, 7, 7, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minMs << ".." << c.maxMs << " ms, " << c.minAmp << ".." << c.maxAmp);
        // A fixed seed gives the same draws in every run.
        engine::Random::InitState(11);
        for (int i = 0; i < 40; ++i) {
            // Long enough to pass the cooldown; otherwise the request would be dropped and the
            // count below would be 0.
            world.StepFrames(1, 0.06);
            bridge.calls.clear();
            VibrationManager::ShortRandom(c.minMs, c.maxMs, c.minAmp, c.maxAmp);
            ASSERT_EQ(bridge.calls.size(), 1u);
            const Call& call = bridge.calls[0];
            ASSERT_EQ(call.kind, Kind::OneShot);
            EXPECT_GE(call.milliseconds, c.lowMs);
            EXPECT_LE(call.milliseconds, c.highMs);
            EXPECT_GE(call.amplitude, c.lowAmp);
            EXPECT_LE(call.amplitude, c.highAmp);
        }
    }
    bridge.apiLevel = 24;
    world.StepFrames(1, 0.06);
    bridge.calls.clear();
    VibrationManager::ShortRandom(20, 20, 1, 1);
    EXPECT_EQ(bridge.calls, (std::vector<Call>{{Kind::Plain, 20}})) << "below API 26 only a length";
}

TEST(DesktopVibration, EveryRequestFailsSoTheDefaultVibrationRuns) {
    engine::DesktopVibrationBridge desktop;
    EXPECT_FALSE(desktop.IsAvailable());
    // An empty level, the same case as the "no platform" row above.
    EXPECT_FALSE(desktop.ApiLevel());
    EXPECT_FALSE(desktop.VibratePredefined(engine::VibrationEffect::Tick));
    EXPECT_FALSE(desktop.VibrateOneShot(1, 255));
    EXPECT_FALSE(desktop.Vibrate(10));
}

} // namespace
