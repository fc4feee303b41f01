/*
 * Checks the world's clock and the delayed calls that run on it. StepFrames advances time by a
 * known amount, so the number of FixedUpdate, Ping and Pong calls can be worked out in advance.
 * Counter does the counting, and its method table lets Invoke find Ping and Pong by name.
 */
#include "Recorder.h"

#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using testing_support::WorldTest;

class Counter : public Component {
public:
    int fixed = 0, pings = 0, pongs = 0;
    float fixedDelta = 0.0f;
    void FixedUpdate() override {
        ++fixed;
        // Read inside FixedUpdate, this is the fixed step of 0.02, while the same call after a
        // frame gives 1/60.
        fixedDelta = Time::DeltaTime();
    }
    void Ping() { ++pings; }
    void Pong() {
        ++pongs;
        // Stops the repetition from within the repeated call itself, so the count stays at 2.
        if (pongs == 2)
            CancelInvoke("Pong");
    }
    const MethodTable* Methods() const override {
        static const MethodTable table =
            MethodTable::Of<Counter>().Add("Ping", &Counter::Ping).Add("Pong", &Counter::Pong);
        return &table;
    }
};

using TimeLoop = WorldTest;

TEST_F(TimeLoop, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    world.StepFrames(60); // one second at 60 fps, fixed step 0.02
    EXPECT_EQ(c->fixed, 50);
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
    EXPECT_NEAR(Time::NowPrecise(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);

    Time::SetTimeScale(0.0f);
    world.StepFrames(30);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    // Unscaled time went on through the pause: 90 frames / 60 = 1.5 s.
    EXPECT_NEAR(Time::UnscaledTime(), 1.5, 1e-5);

    Time::SetTimeScale(2.0f);
    world.StepFrames(30); // half a real second, a full game second
    EXPECT_EQ(c->fixed, 100);
}

TEST_F(TimeLoop, MaximumDeltaTimeCapsALongFrame) {
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    world.StepFrames(1, 5.0); // a 5 s hitch
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-6);
    // The frame is cut to 1/3 s, and 0.333 / 0.02 = 16.7, so 16 whole steps fit.
    EXPECT_EQ(c->fixed, 16);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.0, 1e-6);
}

TEST_F(TimeLoop, InvokeAndRepeatRunOnGameTimeAndCancelByName) {
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    c->Invoke("Ping", 0.49f);
    c->InvokeRepeating("Pong", 0.1f, 0.1f);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    // 29 frames make 0.483 s, just short of 0.49. The paused frames add nothing, and frame 30
    // reaches 0.5.
    world.StepFrames(29);
    EXPECT_EQ(c->pings, 0);
    Time::SetTimeScale(0.0f);
    world.StepFrames(60);
    EXPECT_EQ(c->pings, 0);
    Time::SetTimeScale(1.0f);
    world.StepFrames(1);
    EXPECT_EQ(c->pings, 1);
    EXPECT_EQ(c->pongs, 2);
    EXPECT_FALSE(c->IsInvoking());

    engine::LogCapture log;
    c->Invoke("Missing", 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing"), 1);
}

TEST_F(TimeLoop, InvokeSurvivesDisableButDiesWithTheObject) {
    GameObject* go = GameObject::Create("C");
    auto* c = go->AddComponent<Counter>();
    c->Invoke("Ping", 0.1f);
    c->SetEnabled(false);
    world.StepFrames(10);
    EXPECT_EQ(c->pings, 1);
    c->Invoke("Ping", 0.1f);
    Destroy(go);
    world.StepFrames(10);
    EXPECT_EQ(world.Invokes().PendingCount(), 0u);
}

} // namespace
