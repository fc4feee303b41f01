/*
 * Drives the actor's respawn requests from outside: the automatic one after a slow streak, the
 * plain and silent ones, the delayed one a gate makes, and the one that brings its own spawn
 * point. Many tests start from a ragdoll floating without gravity, so speed and time are their
 * only inputs, and then compare the recorded events as an exact list. A committed run reads
 * RespawnTriggered, RespawnCompleted, StateChanged(false), while a silent return leaves only
 * StateChanged(false). The time scale is static state, so a test that stops it sets it back to 1
 * before going on.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/game/RagdollFixture.h"

#include <gtest/gtest.h>

namespace {

using game_tests::RagdollWorld;
using Tumblewick::InputLocks;
using Strings = std::vector<std::string>;

// A loose ragdoll floating in the air, its speed set by the test.
class LooseRagdoll : public RagdollWorld {
protected:
    LooseRagdoll() {
        SpawnRagdoll();
        Frame(); // the bodies enter the simulation
        actor->EnterRagdollMode();
        // The StateChanged(true) of the set-up is dropped here, so a test's expected list begins
        // with what the test itself causes.
        events.clear();
        for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies())
            body->SetUseGravity(false);
        Frame(); // and take their new kind and mass there
    }
    // Gives all bodies the same velocity and no spin, so the ragdoll moves as one piece and its
    // speed is the given number whichever way the bodies are combined.
    void SetSpeed(float speed) {
        for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies()) {
            body->SetVelocity({speed, 0.0f, 0.0f});
            body->SetAngularVelocity(engine::Vector3::Zero());
        }
    }
    // One frame of 0.02 s, the unit in which the tests below count the low-speed timer.
    void Frame() { world.StepFrames(1, 0.02); }
    // Frames until the normal or silent routine has finished.
    void FinishRoutine() { ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f)); }
};

TEST_F(LooseRagdoll, TheSlowStreakStartsUncountedResetsAtTheThresholdAndStandsStillWhenPaused) {
    actor->_minSpeedThreshold = 0.5f; // a speed the float sum hits exactly
    actor->_lowSpeedDuration = 0.09f;
    // A fast frame first, because the bodies already floated at zero speed during the set-up and a
    // streak could be running.
    SetSpeed(1.0f);
    Frame();
    SetSpeed(0.25f);
    Frame();
    EXPECT_EQ(actor->LowSpeedTimer(), 0.0f) << "the first slow frame starts the streak uncounted";
    Frame();
    Frame();
    EXPECT_NEAR(actor->LowSpeedTimer(), 0.04f, 1e-5f);

    SetSpeed(0.5f);
    Frame();
    EXPECT_EQ(actor->LowSpeedTimer(), 0.0f) << "the threshold itself counts as fast";

    SetSpeed(0.25f);
    Frame();
    Frame();
    // Kept as the exact float: the checks below compare with EXPECT_EQ, so even one tiny step
    // added while frozen or paused would show.
    const float counted = actor->LowSpeedTimer();
    EXPECT_NEAR(counted, 0.02f, 1e-5f);
    for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies())
        body->SetIsKinematic(true);
    Frame();
    EXPECT_EQ(actor->LowSpeedTimer(), counted) << "no simulated body: the streak keeps its value";
    for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies())
        body->SetIsKinematic(false);
    // Slow again before the pause, so that the paused frames continue the streak and a fast
    // reading cannot reset it.
    SetSpeed(0.25f);

    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(actor->LowSpeedTimer(), counted) << "game time stands still";
    engine::Time::SetTimeScale(1.0f);

    // 0.02 counted so far: three more slow frames reach 0.08, the fourth passes 0.09 and respawns.
    for (int i = 0; i < 3; ++i) {
        // The speed is renewed before each frame, so whatever the last physics step did to the
        // bodies cannot lift them over the threshold.
        SetSpeed(0.25f);
        Frame();
    }
    EXPECT_TRUE(events.empty());
    SetSpeed(0.25f);
    Frame();
    EXPECT_EQ(events, Strings{"RespawnTriggered"});
    // The commit takes effect inside the frame that passes the duration: the actor leaves ragdoll
    // mode at once, but ActiveRagdoll stays true until the routine has ended.
    EXPECT_FALSE(actor->IsInRagdoll());
    EXPECT_TRUE(actor->ActiveRagdoll()) << "respawning";
}

TEST_F(LooseRagdoll, AutoRespawnWritesItsDebugLineAndCanBeSwitchedOff) {
    engine::LogCapture log;
    actor->_debugLogs = true;
    actor->_lowSpeedDuration = 0.05f;
    SetSpeed(0.1f);
    // Five frames are enough: even if the first goes uncounted, the other four add up to 0.08 s,
    // past the 0.05 s duration. The loop stops at the frame that commits.
    for (int i = 0; i < 5 && events.empty(); ++i)
        Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[RagdollActor] Auto-respawn triggered: speed=0.10 for 0.1s"), 1);
    FinishRoutine();

    events.clear();
    // With the switch off the streak is not even counted: half a second at zero speed leaves the
    // timer at 0, not merely a respawn that fails to come.
    actor->_enableAutoRespawn = false;
    actor->EnterRagdollMode();
    for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies())
        body->SetUseGravity(false);
    SetSpeed(0.0f);
    Run(0.5f);
    EXPECT_EQ(events, Strings{"StateChanged(true)"});
    EXPECT_EQ(actor->LowSpeedTimer(), 0.0f);
}

TEST_F(RagdollWorld, RespawnDoesNothingForAPuppetAndSilentRespawnReturnsItWithoutACommit) {
    SpawnRagdoll();
    actor->Respawn();
    Run(0.1f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(actor->IsRespawning());

    // The character walks away first; otherwise the distance check at the end would pass without
    // any teleport.
    walk->forward = 1.0f;
    Run(0.5f);
    walk->forward = 0.0f;
    actor->RespawnSilent();
    EXPECT_TRUE(actor->IsRespawning());
    // A puppet holds no movement lock, and the silent routine does not take one for its own
    // duration either.
    EXPECT_EQ(InputLocks::LockCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 2.0f));
    EXPECT_EQ(events, Strings{"StateChanged(false)"}) << "no commit and no completion";
    EXPECT_EQ(InputLocks::LockCount(), 0);
    EXPECT_LT(engine::Vector3::Distance(motor->transientPosition(), spawnRoot->position()), 0.05f);
    EXPECT_TRUE(handler->enabled());
    EXPECT_EQ(camera->FollowTransform(), followPoint) << "the silent routine returns the camera for any actor";
}

// The second request neither restarts nor doubles the first. Asked at 0 s and again at 0.2 s, the
// respawn is still out at 0.45 s and has come by 0.55 s; a restarted wait would have lasted until
// 0.7 s. The extra second at the end would reveal a second commit.
TEST_F(LooseRagdoll, TwoGateRequestsWithinTheCooldownRespawnOnce) {
    actor->RespawnWithCooldown(0.5f);
    Run(0.2f);
    actor->RespawnWithCooldown(0.5f);
    EXPECT_TRUE(actor->RespawnPending());
    Run(0.25f);
    EXPECT_TRUE(events.empty());
    Run(0.1f);
    EXPECT_EQ(events, Strings{"RespawnTriggered"});
    EXPECT_FALSE(actor->RespawnPending());
    FinishRoutine();
    Run(1.0f);
    EXPECT_EQ(events, (Strings{"RespawnTriggered", "RespawnCompleted", "StateChanged(false)"}));
}

TEST_F(LooseRagdoll, ASilentReturnCancelsAPendingGateRespawnSoItNeverCommitsTheNextRun) {
    actor->RespawnWithCooldown(1.0f);
    Run(0.2f);
    actor->RespawnSilent();
    EXPECT_FALSE(actor->RespawnPending());
    FinishRoutine();
    actor->EnterRagdollMode();
    for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies())
        body->SetUseGravity(false);
    // Fast enough that no slow streak commits the new run, so a RespawnTriggered in the list could
    // only come from the old gate call.
    SetSpeed(2.0f);
    // The cancelled call was due 1 s after it was made; this run alone lasts longer than that.
    Run(1.5f);
    EXPECT_EQ(events, (Strings{"StateChanged(false)", "StateChanged(true)"})) << "the stale call did not fire";

    actor->RespawnWithCooldown(0.3f);
    EXPECT_TRUE(actor->RespawnPending()) << "a new gate request is heard";
    Run(0.4f);
    EXPECT_EQ(events.back(), "RespawnTriggered");
}

// A gate touched by the carried puppet: the call is stale, it never commits the run of a release that
// follows and leaves no mark that would make the gate ignore the ragdoll later.
TEST_F(RagdollWorld, AGateCallOutsideRagdollModeNeverCommitsALaterRunNorBlocksTheGate) {
    SpawnRagdoll();
    world.StepFrames(1, 0.02);
    actor->RespawnWithCooldown(1.0f);
    EXPECT_FALSE(actor->RespawnPending());
    // Part of the 1 s delay passes while the actor is still a puppet. Had the call been kept, it
    // would fire 0.7 s into the loose run below, well within its 1.5 s.
    Run(0.3f);
    actor->EnterRagdollMode();
    for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies()) {
        body->SetUseGravity(false);
        body->SetVelocity({2.0f, 0.0f, 0.0f});
    }
    Run(1.5f);
    EXPECT_EQ(events, Strings{"StateChanged(true)"}) << "no run committed by the stale call";

    actor->RespawnWithCooldown(0.3f);
    EXPECT_TRUE(actor->RespawnPending()) << "the gate is heard while the ragdoll is loose";
    Run(0.4f);
    EXPECT_EQ(events.back(), "RespawnTriggered");
}

TEST_F(LooseRagdoll, ARequestDuringARoutineIsIgnoredWithADebugLine) {
    engine::LogCapture log;
    actor->_debugLogs = true;
    // The first request starts the routine within the call, so the three after it all find a
    // respawn under way. The single set of events at the end shows that none of them was queued
    // for later.
    actor->Respawn();
    actor->RespawnSilent();
    actor->Respawn(spawnRoot, 0.0f);
    actor->Respawn();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[RagdollActor] RespawnSilent ignored: a respawn is already under way."),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[RagdollActor] Respawn(spawnPoint) ignored"), 1);
    FinishRoutine();
    EXPECT_EQ(events, (Strings{"RespawnTriggered", "RespawnCompleted", "StateChanged(false)"}));
    EXPECT_FALSE(InputLocks::MovementLocked());
}

TEST_F(LooseRagdoll, RespawnToASpawnPointTakesThePointWaitsRealTimeAndCommits) {
    engine::Transform* gate = &engine::GameObject::Create("GateSpawn")->transform();
    gate->SetPosition({-5.0f, 0.0f, 8.0f});
    actor->Respawn(gate, 0.3f);
    // The given point replaces the stored respawn position right away, before the delay has
    // passed, and the run is committed in the same call.
    EXPECT_EQ(actor->GetRespawnPosition(), gate);
    EXPECT_EQ(events, Strings{"RespawnTriggered"});
    engine::Time::SetTimeScale(0.0f);
    // Half a second outlasts the 0.3 s delay, so the routine is past its wait and held only by the
    // missing physics step.
    Run(0.5f); // real time passes, but the physics step it then waits for does not come
    EXPECT_GT(engine::Vector3::Distance(motor->transientPosition(), gate->position()), 1.0f);
    engine::Time::SetTimeScale(1.0f);
    FinishRoutine();
    EXPECT_LT(engine::Vector3::Distance(motor->transientPosition(), gate->position()), 0.05f);
    EXPECT_EQ(events, (Strings{"RespawnTriggered", "RespawnCompleted", "StateChanged(false)"}));
}

TEST_F(RagdollWorld, MissingPiecesStopTheRequestsWithTheirWarnings) {
    engine::LogCapture log;
    SpawnRagdoll();
    // Each of the three requests has its own check and warning. They stop before the commit, so
    // the ragdoll stays loose and the list gains no RespawnTriggered.
    actor->SetRespawnPosition(nullptr);
    actor->EnterRagdollMode();
    actor->Respawn();
    actor->RespawnSilent();
    actor->Respawn(nullptr, 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[RagdollActor] Respawn aborted: _respawnPosition is not assigned. "
                                                   "Use SetRespawnPosition()."),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[RagdollActor] RespawnSilent aborted: _respawnPosition is not "
                                                   "assigned. Use SetRespawnPosition()."),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[RagdollActor] Respawn(spawnPoint) aborted: spawnPoint is null."),
              1);
    EXPECT_EQ(events, Strings{"StateChanged(true)"});
    EXPECT_TRUE(actor->IsInRagdoll());

    // A root lost after creation: the run is committed, the routine stops before changing anything.
    actor->SetRespawnPosition(spawnRoot);
    actor->_ragdollRoot.Reset();
    actor->Respawn();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[RagdollActor] RespawnRoutine aborted: _ragdollRoot is not "
                                                   "assigned."),
              1);
    EXPECT_EQ(events, (Strings{"StateChanged(true)", "RespawnTriggered"}));
    EXPECT_FALSE(actor->IsInRagdoll());
    EXPECT_TRUE(actor->ActiveRagdoll());
    EXPECT_FALSE(actor->IsRespawning());
}

// Three seconds is thirty times the low-speed duration, so a slow streak has ample time to run out
// while the root is missing.
TEST_F(RagdollWorld, ARootlessActorNeverCommitsOnItsOwn) {
    engine::LogCapture log;
    SpawnRagdoll();
    actor->_lowSpeedDuration = 0.1f;
    actor->EnterRagdollMode();
    actor->_ragdollRoot.Reset();
    Run(3.0f);
    EXPECT_EQ(events, Strings{"StateChanged(true)"});
}

TEST_F(RagdollWorld, ADestroyedActorGivesBackTheLockAndTheAttachment) {
    struct Case {
        const char* when;
        bool pauseInRoutine;
    };
    for (const Case& c : {Case{"loose", false}, Case{"respawning", true}}) {
        SCOPED_TRACE(c.when);
        // The second case starts from a clean lock count, so a lock left by the first cannot make
        // its check pass.
        InputLocks::ResetForTests();
        SpawnRagdoll();
        actor->EnterRagdollMode();
        if (c.pauseInRoutine) {
            // Stopping time inside the commit event holds the routine before its physics step, so
            // the actor is certain to be still respawning when it is destroyed.
            actor->RespawnTriggered.Add([] { engine::Time::SetTimeScale(0.0f); }, actor);
            actor->Respawn();
            Run(0.2f);
            ASSERT_TRUE(actor->IsRespawning());
        }
        ASSERT_TRUE(InputLocks::MovementLocked());
        ASSERT_FALSE(handler->enabled());
        engine::Destroy(&actor->gameObject());
        // Destruction gets a few frames to take effect before the lock and the handler are read.
        Run(0.05f);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_FALSE(InputLocks::MovementLocked());
        EXPECT_TRUE(handler->enabled());
    }
}

TEST_F(RagdollWorld, TheLockIsTakenOnceAndGivenBackOnce) {
    SpawnRagdoll();
    InputLocks::LockMovement(); // someone else's lock
    actor->EnterRagdollMode();
    actor->EnterRagdollMode();
    // One lock from outside plus one from the actor; entering ragdoll mode a second time adds
    // none.
    EXPECT_EQ(InputLocks::LockCount(), 2);
    actor->Respawn();
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
    EXPECT_EQ(InputLocks::LockCount(), 1) << "the other lock stays";
    // Now the actor is a puppet and holds no lock. If the silent routine released one regardless,
    // it would take the other owner's and the count would drop to 0.
    actor->RespawnSilent();
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
    EXPECT_EQ(InputLocks::LockCount(), 1);
}

// Each body gets the full impulse, not a share of it: force 8 gives the 4 kg pelvis 8 / 4 = 2 and
// the head, which divides by 2, a speed of 4. Zero and negative forces leave the velocity alone.
TEST_F(LooseRagdoll, JumpPushesOnlyLooseBodiesAndOnlyUpwards) {
    struct Case {
        float force;
        float expectedPelvisVy; // impulse over the pelvis's 4 kg
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{-10.0f, 0.0f}, Case{8.0f, 2.0f}}) {
        // Stops the bodies between cases, since the impulses would otherwise add up.
        SetSpeed(0.0f);
        actor->ApplyJump(c.force);
        EXPECT_NEAR(BodyOf(pelvis).velocity().y, c.expectedPelvisVy, 1e-4f) << "force " << c.force;
        EXPECT_NEAR(BodyOf(head).velocity().y, c.force > 0.0f ? c.force / 2.0f : 0.0f, 1e-4f);
    }
    actor->Respawn();
    FinishRoutine();
    SetSpeed(0.0f);
    actor->ApplyJump(100.0f);
    EXPECT_EQ(BodyOf(pelvis).velocity(), engine::Vector3::Zero()) << "a puppet does not jump";
}

} // namespace
