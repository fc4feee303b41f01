#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/game/RagdollFixture.h"

#include <gtest/gtest.h>

namespace {

using game_tests::RagdollWorld;
using Tumblewick::InputLocks;

constexpr float kNear = 0.05f;

float Distance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Distance(a, b); }

TEST_F(RagdollWorld, PuppetTumblesRestsAutoRespawnsAndHangsFromTheCharacterAgain) {
    SpawnRagdoll();
    walk->forward = 1.0f;
    Run(1.0f);
    ASSERT_GT(motor->transientPosition().z, 1.0f) << "the character walks";
    // Carried a step behind the walking anchor, and onto it once the character stands.
    EXPECT_LT(Distance(BodyOf(pelvis).position(), anchor->position()), 0.2f);
    walk->forward = 0.0f;
    Run(0.5f);
    EXPECT_LT(Distance(BodyOf(pelvis).position(), anchor->position()), kNear) << "the puppet hangs from the anchor";
    walk->forward = 1.0f;
    EXPECT_TRUE(AllKinematic());

    actor->EnterRagdollMode();
    EXPECT_TRUE(actor->ActiveRagdoll());
    EXPECT_TRUE(InputLocks::MovementLocked());
    EXPECT_FALSE(handler->enabled());
    EXPECT_EQ(events, std::vector<std::string>{"StateChanged(true)"});
    for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies())
        EXPECT_FALSE(body->isKinematic());

    // Locked: the character stops although the walk input is still held.
    Run(0.5f);
    const engine::Vector3 held = motor->transientPosition();
    Run(0.5f);
    EXPECT_LT(Distance(held, motor->transientPosition()), 0.05f);
    walk->forward = 0.0f;

    // The bodies fall from the anchor's height, come to rest on the floor, and after the low-speed time
    // the actor commits and respawns on its own.
    ASSERT_TRUE(RunUntil([&] { return !actor->IsInRagdoll(); }, 10.0f));
    EXPECT_LT(BodyOf(pelvis).position().y, 0.6f) << "it lay on the floor";
    EXPECT_EQ(events, (std::vector<std::string>{"StateChanged(true)", "RespawnTriggered"}));
    EXPECT_TRUE(AllKinematic()) << "frozen at once";

    ASSERT_TRUE(RunUntil([&] { return !actor->ActiveRagdoll(); }, 2.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"StateChanged(true)", "RespawnTriggered", "RespawnCompleted",
                                                "StateChanged(false)"}));
    EXPECT_FALSE(InputLocks::MovementLocked());
    EXPECT_FALSE(actor->HoldsMovementLock());
    EXPECT_TRUE(handler->enabled());
    EXPECT_TRUE(AllKinematic());
    EXPECT_LT(Distance(motor->transientPosition(), spawnRoot->position()), kNear) << "the character is back";

    Run(0.1f);
    EXPECT_LT(Distance(BodyOf(pelvis).position(), anchor->position()), kNear) << "on the character again";
    const engine::Vector3 chestOffset = BodyOf(chest).position() - BodyOf(pelvis).position();
    EXPECT_NEAR(chestOffset.y, 0.45f, 0.02f) << "in its bind pose";

    // Movement works again.
    walk->forward = 1.0f;
    const engine::Vector3 before = motor->transientPosition();
    Run(0.5f);
    EXPECT_GT(Distance(before, motor->transientPosition()), 1.0f);
}

TEST_F(RagdollWorld, APausedCommitHoldsTheRoutineUntilTimeRunsAgain) {
    SpawnRagdoll();
    actor->RespawnTriggered.Add([] { engine::Time::SetTimeScale(0.0f); }, actor);
    actor->EnterRagdollMode();
    Run(1.0f);
    const engine::Vector3 lying = BodyOf(pelvis).position();
    const engine::Vector3 standing = motor->transientPosition();

    actor->Respawn();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(AllKinematic()) << "frozen inside the call";
    Run(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"StateChanged(true)", "RespawnTriggered"}));
    EXPECT_LT(Distance(BodyOf(pelvis).position(), lying), 1e-4f);
    EXPECT_LT(Distance(motor->transientPosition(), standing), 1e-4f);
    EXPECT_TRUE(InputLocks::MovementLocked());

    engine::Time::SetTimeScale(1.0f);
    // The next physics step teleports ragdoll and character.
    world.StepFrames(1, 0.02);
    EXPECT_LT(Distance(motor->transientPosition(), spawnRoot->position()), kNear);
    EXPECT_TRUE(InputLocks::MovementLocked());
    // Three steps later the bodies are restored and movement is unlocked...
    world.StepFrames(3, 0.02);
    EXPECT_FALSE(InputLocks::MovementLocked());
    EXPECT_TRUE(handler->enabled());
    EXPECT_EQ(events.size(), 2u);
    // ...and a quarter second of game time after that the routine ends.
    world.StepFrames(12, 0.02);
    EXPECT_EQ(events.size(), 2u);
    world.StepFrames(2, 0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"StateChanged(true)", "RespawnTriggered", "RespawnCompleted",
                                                "StateChanged(false)"}));
}

} // namespace
