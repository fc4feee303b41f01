#include "CharacterFixture.h"

using namespace engine;
using charactertest::CharacterWorld;

namespace {

using CharacterControllerTest = CharacterWorld;

// Move axes are relative to the camera's heading; pitch does not slow the walk, and the character turns
// to face the camera's way.
TEST_F(CharacterControllerTest, MovesRelativeToTheCameraHeading) {
    SpawnCharacter({0.0f, 0.0f, 0.0f});
    input->inputs.cameraRotation = Quaternion::Euler(60.0f, 90.0f, 0.0f); // looking down, facing +x
    Walk(Vector3::Forward());
    Run(1.0f);
    EXPECT_GT(Feet().x, 0.7f * controller->maxStableMoveSpeed() * 0.8f);
    EXPECT_NEAR(Feet().z, 0.0f, 0.01f);
    EXPECT_NEAR(motor->baseVelocity().Magnitude(), controller->maxStableMoveSpeed(), 0.05f);
    EXPECT_GT(Vector3::Dot(motor->characterForward(), Vector3::Right()), 0.99f);

    // Diagonal input is not faster than straight input.
    Walk(Vector3{1.0f, 0.0f, 1.0f});
    Run(1.0f);
    EXPECT_NEAR(motor->baseVelocity().Magnitude(), controller->maxStableMoveSpeed(), 0.05f);
}

TEST_F(CharacterControllerTest, CameraFollowPointRidesAtEyeHeight) {
    SpawnCharacter({2.0f, 0.0f, 3.0f});
    Transform* point = controller->cameraFollowPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->IsChildOf(motor->transform()));
    EXPECT_NEAR(point->position().y, 1.8f, 1e-4f);
    Walk(Vector3::Forward());
    Run(0.5f);
    EXPECT_NEAR(point->position().z, motor->transform().position().z, 1e-4f);
}

// A jump pressed just before touching down is kept and happens on landing.
TEST_F(CharacterControllerTest, JumpPressedJustBeforeLandingStillJumps) {
    SpawnCharacter({0.0f, 3.0f, 0.0f});
    // Fall until about 0.05 s above the floor.
    while (Feet().y > 0.5f)
        Run(charactertest::kFrame);
    input->jumpOnce = true;
    float highest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Run(charactertest::kFrame);
        highest = Mathf::Max(highest, Feet().y);
    }
    EXPECT_GT(highest, 0.6f);

    // Pressed long before landing, it is dropped.
    Run(2.0f);
    motor->SetPositionAndRotation({0.0f, 6.0f, 0.0f}, Quaternion::Identity());
    motor->SetBaseVelocity(Vector3::Zero());
    input->jumpOnce = true;
    Run(2.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(motor->groundingStatus().isStableOnGround);
}

TEST_F(CharacterControllerTest, StaysCrouchedUnderALowCeiling) {
    AddBox("Ceiling", {0.0f, 1.5f + 0.25f, 5.0f}, {6.0f, 0.5f, 4.0f}); // underside at 1.5 m, z 3..7
    SpawnCharacter({0.0f, 0.0f, 0.0f});
    input->inputs.crouchDown = true;
    Run(0.1f);
    ASSERT_TRUE(controller->isCrouching());
    input->inputs.crouchDown = false;
    Walk(Vector3::Forward());
    Run(0.85f);
    Walk(Vector3::Zero());
    Run(0.3f);
    ASSERT_GT(Feet().z, 3.5f);
    ASSERT_LT(Feet().z, 6.5f);
    input->inputs.crouchUp = true;
    Run(0.2f);
    EXPECT_TRUE(controller->isCrouching()) << "no room to stand";
    input->inputs.crouchUp = false;
    Walk(Vector3::Forward());
    Run(1.0f);
    Walk(Vector3::Zero());
    input->inputs.crouchUp = true;
    Run(0.2f);
    EXPECT_FALSE(controller->isCrouching());
}

} // namespace
