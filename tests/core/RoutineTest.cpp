/*
 * Runs coroutines on a world with a stepped clock and checks in which frame each kind of wait ends
 * and what stops a routine early. The routines report through references to locals of the test,
 * and StepFrames advances the world between checks. A coroutine frame keeps such references
 * without copying what they refer to, so the locals must live as long as the routine can still
 * resume.
 */
#include "Recorder.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using testing_support::WorldTest;

class Host : public Component {};

using Routines = WorldTest;

Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    co_await WaitForSeconds(0.09f);
    log.push_back("seconds");
    co_await WaitForEndOfFrame{};
    log.push_back("end-of-frame");
}

TEST_F(Routines, RunsSynchronouslyToTheFirstWaitThenResumesAtEachWait) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle h = host->StartCoroutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    world.StepFrames(1);
    EXPECT_EQ(log.back(), "frame");
    world.StepFrames(5); // 5/60 s < 0.09 s
    EXPECT_EQ(log.back(), "frame");
    // The sixth frame after the wait began brings it to 0.1 s, past 0.09 s.
    world.StepFrames(1);
    EXPECT_EQ(log.back(), "end-of-frame"); // seconds then end of the same frame
    EXPECT_FALSE(h.IsRunning());
    // A finished routine must also leave the world's running count.
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine GameAndRealWaits(int& gameDone, int& realDone, bool game) {
    if (game) {
        co_await WaitForSeconds(0.5f);
        ++gameDone;
    } else {
        co_await WaitForSecondsRealtime(0.5f);
        ++realDone;
    }
}

TEST_F(Routines, AtTimeScaleZeroGameTimeWaitsStandStillAndRealTimeWaitsGoOn) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    int gameDone = 0, realDone = 0;
    host->StartCoroutine(GameAndRealWaits(gameDone, realDone, true));
    host->StartCoroutine(GameAndRealWaits(gameDone, realDone, false));
    Time::SetTimeScale(0.0f);
    // 60 frames are 1 s of real time, twice the wait, but no game time at all.
    world.StepFrames(60);
    EXPECT_EQ(gameDone, 0);
    EXPECT_EQ(realDone, 1);
    Time::SetTimeScale(1.0f);
    // 0.5 s takes 30 frames; the extra one absorbs rounding.
    world.StepFrames(31);
    EXPECT_EQ(gameDone, 1);
}

// Counts before each wait, so starting the routine already gives one tick.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(Routines, DieWithDeactivationAndDestructionButNotWithDisabling) {
    GameObject* go = GameObject::Create("H");
    Host* host = go->AddComponent<Host>();
    int ticks = 0;
    RoutineHandle h = host->StartCoroutine(Forever(ticks));
    host->SetEnabled(false);
    world.StepFrames(2);
    // One tick from the start and one for each of the two frames, although the host is disabled.
    EXPECT_EQ(ticks, 3);
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    world.StepFrames(2);
    EXPECT_EQ(ticks, 3);

    engine::LogCapture log;
    // The handle of a refused start tests as false.
    EXPECT_FALSE(host->StartCoroutine(Forever(ticks)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "inactive"), 1);

    go->SetActive(true);
    RoutineHandle h2 = host->StartCoroutine(Forever(ticks));
    Destroy(go);
    // Checked after a frame, so the test holds whether destruction takes effect at once or during
    // the step.
    world.StepFrames(1);
    EXPECT_FALSE(h2.IsRunning());
}

// The handle is taken by reference because the caller assigns it only when StartCoroutine returns,
// which is after the body has run to its first wait. Using it before that wait would read an empty
// handle.
Routine StopsItself(Component& host, RoutineHandle& self, int& after) {
    co_await NextFrame{};
    host.StopCoroutine(self);
    host.StopCoroutine(self); // harmless twice
    // Stopping does not cut the body off in the middle; it runs on to this wait and is not resumed
    // from it.
    co_await NextFrame{};
    ++after;
}

Routine Child(int& steps) {
    co_await NextFrame{};
    co_await NextFrame{};
    ++steps;
}

Routine Parent(Component& host, int& steps, bool& parentDone) {
    RoutineHandle child = host.StartCoroutine(Child(steps));
    co_await child;
    parentDone = true;
}

TEST_F(Routines, StopFromInsideAndWaitingForAnotherRoutine) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    RoutineHandle self;
    int after = 0;
    self = host->StartCoroutine(StopsItself(*host, self, after));
    world.StepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());

    int steps = 0;
    bool parentDone = false;
    host->StartCoroutine(Parent(*host, steps, parentDone));
    // The child starts inside the parent's first synchronous run, so its two waits end in frames 1
    // and 2.
    world.StepFrames(1);
    EXPECT_FALSE(parentDone);
    world.StepFrames(1);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(parentDone); // resumed in the frame its child finished
}

// Waits once more than the test has fixed steps for, so the last wait stays pending.
Routine FixedWaiter(std::vector<double>& at) {
    for (int i = 0; i < 3; ++i) {
        co_await WaitForFixedUpdate{};
        at.push_back(Time::NowPrecise());
    }
}

Routine Until(bool& flag, bool& done) {
    // The predicate reads the flag by reference, so it sees the change the test makes later.
    co_await WaitUntil([&] { return flag; });
    done = true;
}

TEST_F(Routines, FixedStepAndPredicateWaits) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    std::vector<double> at;
    host->StartCoroutine(FixedWaiter(at));
    world.StepFrames(3); // 0.05 s: fixed steps at 0.02 and 0.04
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.02, 1e-6);
    EXPECT_NEAR(at[1], 0.04, 1e-6);

    bool flag = false, done = false;
    host->StartCoroutine(Until(flag, done));
    world.StepFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    world.StepFrames(1);
    EXPECT_TRUE(done);
}

Routine Throws() {
    // Waiting first makes the exception arise while the world resumes the routine, not inside
    // StartCoroutine. It must end there as a logged error and not escape StepFrames.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnError) {
    Host* host = GameObject::Create("H")->AddComponent<Host>();
    engine::LogCapture log;
    RoutineHandle h = host->StartCoroutine(Throws());
    world.StepFrames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
}

} // namespace
