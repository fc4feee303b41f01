/*
 * Checks how a fallen ragdoll is brought back, and separately how the floor probe picks the place
 * for it. The respawn tests follow one path: spawn, enter ragdoll mode, let it fall, start a
 * respawn, then step until the actor says it has finished. The respawn spans several frames, so
 * checks made before stepping see the frozen bodies and later ones the restored state. Two tests
 * stop scaled time from the RespawnTriggered event to hold the routine in its pause. The
 * active-actor lookup is static, so the tests that use it set it themselves.
 */
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/RagDoll/RagdollGroundProbe.h"
#include "tests/game/RagdollFixture.h"

#include <gtest/gtest.h>

namespace {

using game_tests::RagdollWorld;
using Tumblewick::ProbeRespawnPlacement;
using Strings = std::vector<std::string>;

// Gives the probe its own suite name on the same scene. It needs only the floor, so no ragdoll is
// spawned.
class GroundProbeTest : public RagdollWorld {};

TEST_F(GroundProbeTest, PlacesTheRootJustAboveTheFloorInReachOrOnTheSpawnPoint) {
    // The fixture's floor has its top at y = 0 and spans x, z in [-30, 30]; the character stands at the origin.
    struct Case {
        const char* name;
        engine::Vector3 spawn;
        float probeHeight;
        float lift;
        engine::Vector3 expected;
    };
    // The probe starts probeHeight above the spawn point, but at least 0.1, and looks down. A hit
    // gives floor height plus lift, with a negative lift counting as 0; a miss returns the spawn
    // point unchanged. From -2.9 with height 3 it starts at 0.1, just above the floor, and finds
    // it. From -0.05 a height of 0.01 would start under the floor, while the minimum starts it at
    // 0.05. Floors 4.9 m below are reached, those 5.05 m or 5.2 m below are not.
    const Case cases[] = {
        {"floor 4.9 m below", {20, 4.9f, 0}, 3.0f, 0.2f, {20, 0.2f, 0}},
        {"floor just out of reach", {20, 5.2f, 0}, 3.0f, 0.2f, {20, 5.2f, 0}},
        {"sunk 2.9 m into the ground", {20, -2.9f, 0}, 3.0f, 0.2f, {20, 0.2f, 0}},
        {"no floor at all", {100, 1, 100}, 3.0f, 0.2f, {100, 1, 100}},
        {"negative lift", {20, 1, 0}, 3.0f, -1.0f, {20, 0, 0}},
        {"tiny probe height starts 0.1 above", {20, -0.05f, 0}, 0.01f, 0.0f, {20, 0, 0}},
        {"tiny probe height, floor below its reach", {20, 5.05f, 0}, 0.01f, 0.0f, {20, 5.05f, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vector3 placed = ProbeRespawnPlacement(c.spawn, c.probeHeight, c.lift);
        EXPECT_LT(engine::Vector3::Distance(placed, c.expected), 1e-3f)
            << c.name << ": " << placed.x << ", " << placed.y << ", " << placed.z;
    }
}

TEST_F(RagdollWorld, NormalAndSilentRoutinesDifferInJointsCameraAndCompletion) {
    struct Case {
        bool silent;
        engine::ConfigurableJointMotion angularY;
        Strings events;
    };
    // The silent routine raises neither respawn event, only the two state changes. Of the joint
    // motions only angular Y differs: the fixture makes it Limited, and the normal routine leaves
    // it Locked.
    const Case cases[] = {
        {false, engine::ConfigurableJointMotion::Locked,
         {"StateChanged(true)", "RespawnTriggered", "RespawnCompleted", "StateChanged(false)"}},
        {true, engine::ConfigurableJointMotion::Limited, {"StateChanged(true)", "StateChanged(false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silent ? "silent" : "normal");
        // The fixture's list carries over from the previous pass, and the comparison below is
        // exact.
        events.clear();
        SpawnRagdoll();
        // Nobody is the active actor: the normal routine leaves the camera, the silent one returns it.
        Tumblewick::RagdollActor::SetActiveActorLookup(nullptr);
        actor->EnterRagdollMode();
        Run(0.5f);
        if (c.silent)
            actor->RespawnSilent();
        else
            actor->Respawn();
        ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
        EXPECT_EQ(events, c.events);
        // Chest to pelvis and head to chest. Without this check an empty list would skip the loop
        // and pass.
        ASSERT_EQ(actor->RagdollJoints().size(), 2u);
        for (const engine::Ref<engine::ConfigurableJoint>& joint : actor->RagdollJoints()) {
            EXPECT_EQ(joint->xMotion(), engine::ConfigurableJointMotion::Locked);
            EXPECT_EQ(joint->angularXMotion(), engine::ConfigurableJointMotion::Limited);
            EXPECT_EQ(joint->angularYMotion(), c.angularY);
            EXPECT_EQ(joint->angularZMotion(), engine::ConfigurableJointMotion::Limited);
            EXPECT_EQ(joint->projectionMode(), engine::JointProjectionMode::PositionAndRotation);
            EXPECT_FLOAT_EQ(joint->projectionDistance(), 0.001f);
        }
        if (c.silent)
            EXPECT_EQ(camera->FollowTransform(), followPoint);
        else
            EXPECT_NE(camera->FollowTransform(), followPoint);
        // A few frames let the destruction go through before the next pass spawns another ragdoll
        // with the same object names.
        engine::Destroy(&actor->gameObject());
        Run(0.05f);
    }
}

TEST_F(RagdollWorld, TheActiveActorGetsTheCameraBackAndTheCheckIsLogged) {
    // Static, so the lookup's lambda can read it without a capture while each pass changes who is
    // active.
    static Tumblewick::RagdollActor* active = nullptr;
    Tumblewick::RagdollActor::SetActiveActorLookup([] { return active; });
    SpawnRagdoll();
    // The fixture switches these logs off, and the lines expected below are written only with them
    // on.
    actor->_debugLogs = true;
    struct Case {
        bool isActive;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {false,
         {"[RagdollActor] RespawnRoutine - Camera return check:", "  _cameraController: OK",
          "  _controllerCameraTarget: OK", "  this: Ragdoll", "  ActiveRagdollActor: NULL", "  IsActive: False",
          "[RagdollActor] Camera NOT returned to controller - conditions not met",
          "  Final check: camera=True, target=True, isActive=False"}},
        {true, {"  ActiveRagdollActor: Ragdoll", "  IsActive: True", "[RagdollActor] Setting camera to controller: "
                                                                      "FollowPoint"}},
    };
    for (const Case& c : cases) {
        // A new capture for each pass, so that every expected line is counted from zero although
        // the same actor respawns twice.
        engine::LogCapture log;
        active = c.isActive ? actor : nullptr;
        actor->EnterRagdollMode();
        // Makes the final check meaningful: the camera must not be on the follow point already
        // when the respawn begins.
        EXPECT_NE(camera->FollowTransform(), followPoint);
        actor->Respawn();
        ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
        for (const char* line : c.lines)
            EXPECT_EQ(log.Count(engine::LogLevel::Info, line), 1) << line;
        EXPECT_EQ(camera->FollowTransform() == followPoint, c.isActive);
    }
    // Cleared because the lookup outlives this test, and the next one must not be told of an actor
    // from a world that is gone.
    Tumblewick::RagdollActor::SetActiveActorLookup(nullptr);
    active = nullptr;
}

TEST_F(RagdollWorld, WithoutKinematicAllTheSubsetDecidesWhichBodiesStaySimulated) {
    struct Case {
        const char* name;
        bool subsetPelvis;
        bool pelvisKinematic, chestKinematic;
    };
    // With the all-bodies switch off, an empty subset leaves every body simulated, and listing the
    // pelvis makes that one alone kinematic and free of gravity.
    for (const Case& c : {Case{"empty subset", false, false, false}, Case{"pelvis kept", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // Unattached, so the bodies' final state comes from the respawn settings and not from
        // hanging on an anchor.
        SpawnRagdoll(false);
        actor->_kinematicAllOnRespawn = false;
        if (c.subsetPelvis)
            actor->_respawnKinematicSubset = {&BodyOf(pelvis)};
        actor->EnterRagdollMode();
        Run(0.3f);
        actor->RespawnSilent();
        ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
        EXPECT_EQ(BodyOf(pelvis).isKinematic(), c.pelvisKinematic);
        EXPECT_EQ(BodyOf(pelvis).useGravity(), !c.pelvisKinematic);
        EXPECT_EQ(BodyOf(chest).isKinematic(), c.chestKinematic);
        EXPECT_TRUE(BodyOf(chest).useGravity());
        EXPECT_TRUE(BodyOf(chest).detectCollisions());
        engine::Destroy(&actor->gameObject());
        Run(0.05f);
    }
}

TEST_F(RagdollWorld, TheFreezeKeepsEachBodysOwnConstraintsAndModeForTheRestore) {
    SpawnRagdoll();
    // Different settings on two bodies, so the restore fails if it writes defaults or mixes up
    // whose values it saved.
    BodyOf(chest).SetConstraints(engine::RigidbodyConstraints::FreezeRotationY);
    BodyOf(head).SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    // An empty entry in the second slot: saved values must stay matched to their bodies even
    // though one slot has nothing to save.
    actor->_ragdollBodies.insert(actor->_ragdollBodies.begin() + 1, engine::Ref<engine::Rigidbody>());
    actor->RespawnTriggered.Add([] { engine::Time::SetTimeScale(0.0f); }, actor);
    actor->EnterRagdollMode();
    Run(0.3f);
    actor->Respawn();
    // No frame has been stepped since Respawn, so the freeze must be complete by the time that
    // call returns.
    for (engine::GameObject* part : {pelvis, chest, head}) {
        EXPECT_EQ(BodyOf(part).constraints(), engine::RigidbodyConstraints::FreezeAll);
        EXPECT_EQ(BodyOf(part).collisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
        EXPECT_FALSE(BodyOf(part).detectCollisions());
        EXPECT_FALSE(part->GetComponent<engine::Collider>()->enabled()) << "colliders off until the end";
    }
    engine::Time::SetTimeScale(1.0f);
    // 0.08 s is enough for constraints, collision mode and detection to return, but not for the
    // colliders, which come back only as the routine ends. That order is what the checks before
    // and after the final wait pin down.
    world.StepFrames(4, 0.02);
    EXPECT_EQ(BodyOf(pelvis).constraints(), engine::RigidbodyConstraints::None);
    EXPECT_EQ(BodyOf(chest).constraints(), engine::RigidbodyConstraints::FreezeRotationY);
    EXPECT_EQ(BodyOf(head).collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
    EXPECT_TRUE(BodyOf(head).detectCollisions());
    EXPECT_FALSE(head->GetComponent<engine::Collider>()->enabled());
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 1.0f));
    for (engine::GameObject* part : {pelvis, chest, head})
        EXPECT_TRUE(part->GetComponent<engine::Collider>()->enabled());
}

TEST_F(RagdollWorld, ARespawnPointLostDuringThePauseRestoresTheRagdollWhereItLies) {
    engine::LogCapture log;
    SpawnRagdoll();
    actor->RespawnTriggered.Add([] { engine::Time::SetTimeScale(0.0f); }, actor);
    actor->EnterRagdollMode();
    Run(1.0f);
    // Taken after the fall and before the respawn, as the place where the root has to stay.
    const engine::Vector3 rootBefore = actor->_ragdollRoot->position();
    actor->Respawn();
    // Destroyed after the routine has started and while scaled time stands still, so the loss is
    // met in mid-routine and not at the start. The frames stepped next let the destruction go
    // through.
    engine::Destroy(&spawnRoot->gameObject());
    Run(0.1f);
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "the respawn point was destroyed"), 1);
    EXPECT_LT(engine::Vector3::Distance(actor->_ragdollRoot->position(), rootBefore), 1e-3f);
    // Giving up the move must still finish the rest: the movement lock is released and the closing
    // state change raised, or the player could not walk again.
    EXPECT_FALSE(Tumblewick::InputLocks::MovementLocked());
    EXPECT_EQ(events.back(), "StateChanged(false)");
}

TEST_F(RagdollWorld, TheNormalRoutineWarnsAboutAMissingCharacterAndCarriesOn) {
    engine::LogCapture log;
    SpawnRagdoll();
    actor->SetCharacterController(nullptr);
    actor->EnterRagdollMode();
    actor->Respawn();
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "motor is missing"), 1);
    // Runs on the same actor and into the same log capture, so a count that is still 1 means this
    // second respawn added no warning.
    actor->RespawnSilent();
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "motor is missing"), 1) << "the silent routine says nothing";
}

} // namespace
