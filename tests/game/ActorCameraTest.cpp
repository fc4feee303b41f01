/*
 * Checks which transform the camera is handed when an actor goes loose: an upright pivot, a pivot
 * with the target's whole rotation, the target itself, or none. The fixture first turns camera and
 * head to different headings, so a test can tell whose yaw ended up where. Tests that vary the
 * setup change the actor's fields or an object's name before EnterRagdollMode, because the pivot
 * and the follow transform are read straight after that call.
 */
#include "tests/game/RagdollFixture.h"

#include <gtest/gtest.h>

namespace {

using game_tests::RagdollWorld;

bool Near(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
    return engine::Vector3::Distance(a, b) < tolerance;
}

class ActorCamera : public RagdollWorld {
protected:
    ActorCamera() {
        SpawnRagdoll();
        // The player looks along +x; the ragdoll's head is tilted and turned another way.
        camera->transform().SetRotation(engine::Quaternion::Euler(10.0f, 90.0f, 0.0f));
        head->transform().SetRotation(engine::Quaternion::Euler(40.0f, -30.0f, 0.0f));
    }
};

TEST_F(ActorCamera, TheUprightPivotSitsAboveTheTargetWithItsYawAndTheHeadingIsKept) {
    actor->EnterRagdollMode();
    engine::Transform* pivot = actor->RagdollCameraPivot();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->gameObject().Name(), "RagdollCameraPivot");
    EXPECT_EQ(pivot->parent(), nullptr) << "not part of the tumbling ragdoll";
    EXPECT_EQ(camera->FollowTransform(), pivot);
    EXPECT_TRUE(Near(pivot->position(), head->transform().position() + engine::Vector3{0, 0.5f, 0}));
    // The head is pitched by 40 degrees; had that pitch been kept, forward would have a y part of
    // about 0.64 in size.
    EXPECT_NEAR(pivot->forward().y, 0.0f, 1e-5f) << "upright";
    EXPECT_TRUE(Near(pivot->forward(), engine::Quaternion::Euler(0.0f, -30.0f, 0.0f) * engine::Vector3::Forward()));
    EXPECT_TRUE(Near(camera->PlanarDirection, {1, 0, 0})) << "the camera keeps the player's heading";

    // The pivot follows the tumbling head every frame.
    Run(0.5f);
    EXPECT_TRUE(Near(pivot->position(), head->transform().position() + engine::Vector3{0, 0.5f, 0}));
}

TEST_F(ActorCamera, APlainPivotTakesTheTargetsWholeRotation) {
    actor->_useUprightCameraPivot = false;
    // With the upright pivot off, the height offset alone still asks for a pivot; at 0 the camera
    // follows the target directly, as the next test shows.
    actor->_ragdollCameraHeightOffset = 0.5f;
    actor->EnterRagdollMode();
    engine::Transform* pivot = actor->RagdollCameraPivot();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(engine::Quaternion::Angle(pivot->rotation(), head->transform().rotation()), 0.0f);
}

TEST_F(ActorCamera, WithoutPivotTheCameraFollowsTheAssignedTargetItself) {
    actor->_useUprightCameraPivot = false;
    actor->_ragdollCameraHeightOffset = 0.0f;
    actor->_ragdollCameraTarget = &chest->transform();
    actor->EnterRagdollMode();
    EXPECT_EQ(camera->FollowTransform(), &chest->transform());
    EXPECT_EQ(actor->RagdollCameraPivot(), nullptr);
    // Looks through the world by name too, so a pivot that was created but not reported would
    // show.
    EXPECT_EQ(world.Find("RagdollCameraPivot"), nullptr);
    EXPECT_TRUE(Near(camera->PlanarDirection, {1, 0, 0}));
}

TEST_F(ActorCamera, ALooseRagdollWithoutCameraOrTargetStillGoesLoose) {
    // Under this name the head is no longer found as the camera target. It gets the name
    // CameraTarget back below, so that there only the camera is missing.
    head->SetName("Head");
    actor->EnterRagdollMode();
    EXPECT_EQ(actor->RagdollCameraPivot(), nullptr) << "no target found";
    EXPECT_EQ(camera->FollowTransform(), nullptr);
    actor->RespawnSilent();
    ASSERT_TRUE(RunUntil([&] { return !actor->IsRespawning(); }, 3.0f));

    actor->SetCameraController(nullptr);
    head->SetName("CameraTarget");
    actor->EnterRagdollMode();
    EXPECT_EQ(actor->RagdollCameraPivot(), nullptr);
    EXPECT_TRUE(actor->IsInRagdoll());
}

} // namespace
