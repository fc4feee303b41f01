#include "CharacterFixture.h"

#include "engine/core/Log.h"

using namespace engine;
using charactertest::CharacterWorld;

namespace {

using CharacterMotorTest = CharacterWorld;

TEST_F(CharacterMotorTest, StandsOnTheFloorAndFallsOntoIt) {
    SpawnCharacter({0.0f, 1.5f, 0.0f});
    Run(1.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(motor->groundingStatus().isStableOnGround);
    EXPECT_NEAR(motor->baseVelocity().Magnitude(), 0.0f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f) << "no sinking, no creeping";
    EXPECT_NEAR(Feet().x, 0.0f, 1e-3f);
}

// A ramp rising along +z from the floor; it is climbed only within the motor's max slope.
TEST_F(CharacterMotorTest, WalksUpRampsWithinTheMaxSlope) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{30.0f, true}, Case{70.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        ResetScene();
        const float length = 8.0f;
        const float rad = c.degrees * Mathf::Deg2Rad;
        // A thin slab whose top face starts at z = 2 on the floor and rises to (length * sin) at its far end.
        Vector3 mid{0.0f, 0.5f * length * Mathf::Sin(rad), 2.0f + 0.5f * length * Mathf::Cos(rad)};
        Vector3 down = Quaternion::Euler(-c.degrees, 0.0f, 0.0f) * Vector3::Up();
        AddBox("Ramp", mid - down * 0.25f, {4.0f, 0.5f, length}, Quaternion::Euler(-c.degrees, 0.0f, 0.0f));
        SpawnCharacter({0.0f, 0.0f, 0.0f});
        Walk(Vector3::Forward());
        float highest = 0.0f;
        bool groundedOnRamp = true;
        for (int i = 0; i < 150; ++i) {
            Run(charactertest::kFrame);
            highest = Mathf::Max(highest, Feet().y);
            if (Feet().z > 3.0f && Feet().z < 7.0f)
                groundedOnRamp = groundedOnRamp && motor->groundingStatus().isStableOnGround;
        }
        if (c.climbs) {
            EXPECT_GT(highest, 3.5f);
            EXPECT_TRUE(groundedOnRamp);
        } else {
            EXPECT_LT(highest, 0.3f);
            EXPECT_LT(Feet().z, 2.0f) << "held at the foot of the slope";
        }
    }
}

TEST_F(CharacterMotorTest, StopsAtAWallAndSlidesAlongIt) {
    // Wall face at z = 4.
    AddBox("Wall", {0.0f, 1.5f, 4.5f}, {20.0f, 3.0f, 1.0f});
    SpawnCharacter({0.0f, 0.0f, 0.0f});
    Walk(Vector3::Forward());
    Run(3.0f);
    EXPECT_NEAR(Feet().z, 4.0f - 0.5f, 0.03f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f) << "walls do not lift a walking character";
    EXPECT_NEAR(Feet().x, 0.0f, 1e-3f);
    EXPECT_LT(Vector3::Dot(motor->baseVelocity(), Vector3::Forward()), 0.01f);

    Walk(Vector3{1.0f, 0.0f, 1.0f}.Normalized());
    Run(1.0f);
    EXPECT_GT(Feet().x, 1.5f) << "slides along the wall";
    EXPECT_LE(Feet().z, 4.0f - 0.5f + 0.01f);
}

TEST_F(CharacterMotorTest, StepsUpLowStepsOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.3f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        ResetScene();
        AddBox("Step", {0.0f, c.height * 0.5f, 6.0f}, {6.0f, c.height, 6.0f});
        SpawnCharacter({0.0f, 0.0f, 0.0f});
        Walk(Vector3::Forward());
        Run(1.2f); // the step's top ends at z = 9
        if (c.climbs) {
            EXPECT_NEAR(Feet().y, c.height, 0.03f);
            EXPECT_GT(Feet().z, 5.0f);
            EXPECT_TRUE(motor->groundingStatus().isStableOnGround);
        } else {
            EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
            EXPECT_NEAR(Feet().z, 3.0f - 0.5f, 0.03f);
        }
    }
}

TEST_F(CharacterMotorTest, JumpsAndLands) {
    SpawnCharacter({0.0f, 0.0f, 0.0f});
    Run(0.2f);
    input->jumpOnce = true;
    float highest = 0.0f;
    bool leftGround = false;
    for (int i = 0; i < 90; ++i) {
        Run(charactertest::kFrame);
        highest = Mathf::Max(highest, Feet().y);
        leftGround = leftGround || !motor->groundingStatus().isStableOnGround;
    }
    EXPECT_TRUE(leftGround);
    // v^2 / 2g with the default jump speed and gravity, less drag and step error.
    const float apex = controller->jumpUpSpeed() * controller->jumpUpSpeed() / (2.0f * -controller->gravity().y);
    EXPECT_NEAR(highest, apex, apex * 0.1f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(motor->groundingStatus().isStableOnGround);
}

// A kinematic platform 1 m high carries the character standing on it, and turns it with its own turn.
TEST_F(CharacterMotorTest, RidesAMovingPlatform) {
    GameObject* platform = AddBox("Platform", {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 6.0f});
    auto* body = platform->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* mover = platform->AddComponent<charactertest::PlatformMover>();
    mover->velocity = {2.0f, 0.0f, 0.0f};
    mover->degreesPerSecond = 30.0f;
    SpawnCharacter({1.0f, 1.0f, 0.0f});
    Run(0.2f);
    ASSERT_EQ(motor->movingBody(), body);

    const Vector3 offsetOnPlatform = Quaternion::Inverse(body->rotation()) * (Feet() - body->position());
    float largestFrameTurn = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Run(charactertest::kFrame);
        largestFrameTurn = Mathf::Max(largestFrameTurn, Quaternion::Angle(Quaternion::Identity(),
                                                                          motor->movingBodyRotationDelta()));
    }
    const Vector3 offsetNow = Quaternion::Inverse(body->rotation()) * (Feet() - body->position());
    EXPECT_LT(Vector3::Distance(offsetNow, offsetOnPlatform), 0.05f);
    EXPECT_GT(body->position().x, 2.0f);
    EXPECT_NEAR(Feet().y, 1.0f, 0.03f);
    EXPECT_EQ(motor->movingBody(), body);
    // 30 degrees a second seen frame by frame (a step of 0.6 degrees can fall into one frame).
    EXPECT_GT(largestFrameTurn, 0.3f);
    EXPECT_LT(largestFrameTurn, 1.0f);
    // The shown transform follows the body too, not only the simulation.
    EXPECT_LT(Vector3::Distance(motor->transform().position(), Feet()), 2.0f * 0.02f + 0.01f);
}

// The respawn: teleport off a moving platform, velocity reset; nothing of the old motion remains.
TEST_F(CharacterMotorTest, TeleportLeavesNoResidualVelocity) {
    GameObject* platform = AddBox("Platform", {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 6.0f});
    platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
    platform->AddComponent<charactertest::PlatformMover>()->velocity = {3.0f, 0.0f, 0.0f};
    SpawnCharacter({0.0f, 1.0f, 0.0f});
    Walk(Vector3::Forward());
    Run(0.5f);
    ASSERT_NE(motor->movingBody(), nullptr);
    Walk(Vector3::Zero());

    const Vector3 target{-10.0f, 0.0f, -10.0f};
    const Quaternion facing = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    input->inputs.cameraRotation = facing; // the controller keeps facing the camera's way
    motor->SetPositionAndRotation(target, facing, true);
    motor->SetBaseVelocity(Vector3::Zero());
    EXPECT_EQ(motor->transform().position(), target) << "bypassing interpolation shows it at once";
    EXPECT_EQ(motor->movingBody(), nullptr);

    Run(1.0f);
    EXPECT_LT(Vector3::Distance(Feet(), target), CharacterMotor::kSkinWidth + 1e-3f);
    EXPECT_LT(motor->baseVelocity().Magnitude(), 0.01f);
    EXPECT_LT(motor->velocity().Magnitude(), 0.01f);
    EXPECT_LT(Quaternion::Angle(motor->transientRotation(), facing), 1.0f);
}

TEST_F(CharacterMotorTest, InterpolatesBetweenStepsAndHoldsStillAtTimeScaleZero) {
    SpawnCharacter({0.0f, 0.0f, 0.0f});
    Walk(Vector3::Forward());
    Run(1.0f);
    // Frames of a quarter step: the shown pose moves every frame, between the last two simulated poses.
    float last = motor->transform().position().z;
    int moves = 0;
    for (int i = 0; i < 8; ++i) {
        world.StepFrames(1, 0.005);
        float z = motor->transform().position().z;
        moves += z > last + 1e-5f;
        EXPECT_LE(z, Feet().z + 1e-4f);
        last = z;
    }
    EXPECT_EQ(moves, 8);

    Time::SetTimeScale(0.0f);
    const Vector3 held = motor->transform().position();
    Run(0.5f);
    EXPECT_EQ(motor->transform().position(), held);
    Time::SetTimeScale(1.0f);
}

TEST_F(CharacterMotorTest, MissingCapsuleIsReported) {
    LogCapture log;
    GameObject* go = GameObject::Create("Ghost");
    go->AddComponent<CharacterMotor>();
    EXPECT_EQ(log.Count(LogLevel::Error, "'Ghost'"), 1);
    Run(0.1f);
}

} // namespace
