/*
 * Runs the follow camera against a scripted input source in a stepped world and checks distance,
 * angles, cursor capture, jumping and walking. A test calls Build first, which wires player,
 * input, camera and bridge, then changes the source or the scene, steps frames and reads the
 * results from the camera or the motor. Settings flow from the save layer through the bridge into
 * the camera's rotation speed. Cursor state and movement locks are reached through static calls,
 * not through the fixture's objects.
 */
#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Input/InputLocks.h"
#include "game/Input/InputModule.h"
#include "game/Input/MoveLookController.h"
#include "tests/game/FakeInput.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tumblewick;

// The player object as the hub has it: a character with a hat behind its head, an input facade over a
// scripted source, the follow camera and the bridge between them. Built on the save layer's world.
class FollowCamera : public game_tests::SavedGameTest {
protected:
    // The base constructor has already created the world, so its physics world can be asked for
    // here, before Build adds a collider.
    FollowCamera() { (void)engine::PhysicsWorld::Of(*world); }

    // Has to run before a test touches the pointers below, which are null until then. Save
    // settings may be changed earlier, to check that they are picked up at start-up.
    void Build(bool firstPerson, bool touch = true) {
        input = &world->AddSystem<engine::InputSystem>();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        // The box is 1 m thick and centred at y = -0.5, so its top face lies at y = 0, level with
        // the bottom of the capsule.
        floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});

        // References are assigned after the components have been added, so the batch stays open
        // until the last one is set.
        world->BeginBatch();
        engine::GameObject* player = engine::GameObject::Create("Player");
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        engine::GameObject* hat = engine::GameObject::Create("Hat");
        hat->transform().SetParent(&player->transform(), false);
        // The hat's box reaches from 0.75 m to 1.25 m behind the player, on the side where the
        // camera starts. It stands for a collider of the character's own that must not count as an
        // obstruction.
        hat->transform().SetLocalPosition({0, 1.6f, -1.0f});
        hat->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.5f});
        motor = player->AddComponent<engine::CharacterMotor>();
        character = player->AddComponent<engine::CharacterController>();

        engine::GameObject* sourceObject = engine::GameObject::Create("Source");
        source = sourceObject->AddComponent<game_tests::FakeInput>();
        module = player->AddComponent<InputModule>();
        module->_touchInput = sourceObject;
        module->_isTouchInput = touch;

        camera = engine::GameObject::Create("Camera")->AddComponent<ExampleCharacterCamera>();
        camera->_firstPersonView = firstPerson;
        bridge = player->AddComponent<MoveLookController>();
        bridge->_characterController = character;
        bridge->_cameraController = camera;
        bridge->_inputModule = module;
        world->EndBatch();
        // Tests that read the camera straight after Build rely on this first frame having run.
        Frames(1);
    }
    // At 0.02 s a frame, 50 frames make one second.
    void Frames(int count) { world->StepFrames(count, 0.02); }
    // Measured between the two transforms, as a check that does not depend on the distance the
    // camera reports about itself.
    [[nodiscard]] float CameraDistance() const {
        return engine::Vector3::Distance(camera->transform().position(), character->cameraFollowPoint()->position());
    }

    engine::InputSystem* input = nullptr;
    engine::CharacterMotor* motor = nullptr;
    engine::CharacterController* character = nullptr;
    game_tests::FakeInput* source = nullptr;
    InputModule* module = nullptr;
    ExampleCharacterCamera* camera = nullptr;
    MoveLookController* bridge = nullptr;
};

TEST_F(FollowCamera, TheSettingsSensitivityIsClampedIntoTheRotationSpeed) {
    // Set before the camera exists, so this covers the start-up read: 0.7 is cut to the upper
    // limit of 0.5.
    save->SettingsData->SetLookSensivity(0.7f);
    Build(false);
    EXPECT_FLOAT_EQ(camera->RotationSpeed, 0.5f);
    // One value below the range, one inside and one above it. No frame is stepped, so the change
    // has to reach the camera within the setter call.
    for (const auto& [given, speed] : {std::pair{0.001f, 0.01f}, std::pair{0.2f, 0.2f}, std::pair{9.0f, 0.5f}}) {
        save->SettingsData->SetLookSensivity(given);
        EXPECT_FLOAT_EQ(camera->RotationSpeed, speed) << given;
    }
    bridge->SetEnabled(false);
    // The loop left the speed at 0.5. As 0.3 is within the range, it would show up unchanged if
    // the bridge were still listening.
    save->SettingsData->SetLookSensivity(0.3f);
    EXPECT_FLOAT_EQ(camera->RotationSpeed, 0.5f) << "not heard while disabled";
}

TEST_F(FollowCamera, StartsOnTheCharactersFollowPointIgnoringItsOwnColliders) {
    Build(false);
    EXPECT_EQ(camera->FollowTransform(), character->cameraFollowPoint());
    // The hat's collider sits on a child object, so a count of two shows that children are
    // searched as well.
    EXPECT_EQ(camera->IgnoredColliders.size(), 2u) << "capsule and hat";
}

TEST_F(FollowCamera, FirstPersonClosesInFromTheDefaultDistanceAndThirdPersonStaysOut) {
    Build(true);
    EXPECT_EQ(camera->TargetDistance, 0.0f);
    // The target is already 0 here, but after Build's single frame the actual distance has only
    // begun to shrink.
    const float early = camera->CurrentDistance();
    EXPECT_GT(early, 4.0f);
    EXPECT_LT(early, 6.0f);
    Frames(100);
    EXPECT_LT(camera->CurrentDistance(), 0.01f);
}

TEST_F(FollowCamera, ThirdPersonStaysAtSixPastTheCharactersOwnHat) {
    Build(false);
    Frames(50);
    EXPECT_NEAR(camera->CurrentDistance(), 6.0f, 1e-3f);
    EXPECT_NEAR(CameraDistance(), 6.0f, 1e-2f);
    EXPECT_FALSE(camera->DistanceIsObstructed()) << "the hat behind the head is the character's own";
}

TEST_F(FollowCamera, AnObstructionPullsTheCameraInAndItEasesBackOnceGone) {
    Build(false);
    Frames(50);
    // The camera looks along +z; a wall whose face is 2.7 m behind the follow point stops the 0.2 m sphere
    // at 2.5 m.
    const engine::Vector3 follow = character->cameraFollowPoint()->position();
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The wall's centre is 3.2 m back and half its depth is 0.5 m, which puts the near face at 2.7
    // m.
    wall->transform().SetPosition(follow + engine::Vector3{0, 0, -3.2f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});
    Frames(5);
    EXPECT_TRUE(camera->DistanceIsObstructed());
    // 2.5 m to the wall level, along a look-back line that rises at the starting 20 degrees.
    EXPECT_NEAR(camera->CurrentDistance(), 2.5f / std::cos(20.0f * engine::Mathf::Deg2Rad), 0.02f);
    engine::Destroy(wall);
    // Few enough frames that the obstruction has cleared while the distance is still on its way
    // back to 6 m.
    Frames(3);
    EXPECT_FALSE(camera->DistanceIsObstructed());
    EXPECT_LT(camera->CurrentDistance(), 6.0f) << "eases, no jump";
    Frames(100);
    EXPECT_NEAR(camera->CurrentDistance(), 6.0f, 1e-2f);
}

// Walking down a slope: the slope rises behind the character, where the camera is.
TEST_F(FollowCamera, StartsLookingDownSoASlopeRisingBehindDoesNotPullItIn) {
    Build(false);
    EXPECT_FLOAT_EQ(camera->TargetVerticalAngle(), 20.0f) << "the designer's default angle";
    engine::GameObject* slope = engine::GameObject::Create("Slope");
    // The half turn points the slope's length towards -z, behind the character, and the pitch
    // makes it rise that way at 28 degrees. Six metres back it is about 3.2 m high, so a level
    // line from the 1.8 m character would run into it.
    slope->transform().SetRotation(engine::Quaternion::Euler(-28.0f, 180.0f, 0.0f));
    engine::GameObject* surface = engine::GameObject::Create("Surface");
    surface->transform().SetParent(&slope->transform(), false);
    // The box is 80 m long and centred at 41 m, so it starts 1 m from the pivot, and its top face
    // lies in the slope's own plane.
    surface->transform().SetLocalPosition({0, -0.5f, 41.0f});
    surface->AddComponent<engine::BoxCollider>()->SetSize({14, 1, 80});
    Frames(60);
    EXPECT_FALSE(camera->DistanceIsObstructed());
    EXPECT_NEAR(CameraDistance(), 6.0f, 0.05f);
}

TEST_F(FollowCamera, LookTurnsTheYawAndStopsThePitchAtNinety) {
    Build(false);
    // With a speed of 1 the look values below read directly as degrees.
    camera->RotationSpeed = 1.0f;
    source->look = {90.0f, 0.0f};
    Frames(1);
    EXPECT_LT(engine::Vector3::Distance(camera->PlanarDirection, {1, 0, 0}), 1e-3f) << "90 degrees to the right";
    // A negative vertical look raises the angle: 20 + 200 would give 220, and the limit holds it
    // at 90.
    source->look = {0.0f, -200.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(camera->TargetVerticalAngle(), 90.0f);
    source->look = {0.0f, 0.0f};
    camera->InvertY = true;
    // Inverted, the same sign now lowers the angle, from 90 to 60.
    source->look = {0.0f, -30.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(camera->TargetVerticalAngle(), 60.0f);
}

TEST_F(FollowCamera, OnADesktopTheCursorStaysFreeAndLookCountsOnlyWhileADragCapturesIt) {
    Build(false, /*touch=*/false);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None) << "free for the UI from the start";
    const engine::Vector3 before = camera->PlanarDirection;
    // The source keeps this value to the end of the test, so whether the camera turns depends on
    // the capture alone.
    source->look = {45.0f, 0.0f};
    Frames(2);
    EXPECT_EQ(camera->PlanarDirection, before) << "moving a free cursor does not look";
    engine::InputEvent press;
    press.type = engine::InputEvent::Type::MouseDown;
    press.button = 1;
    input->Post(press);
    Frames(1);
    EXPECT_TRUE(engine::Cursor::captured());
    EXPECT_NE(camera->PlanarDirection, before);
    engine::InputEvent release = press;
    release.type = engine::InputEvent::Type::MouseUp;
    input->Post(release);
    Frames(1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    // Taken after the release has been handled, because the camera did turn while the cursor was
    // captured.
    const engine::Vector3 after = camera->PlanarDirection;
    Frames(2);
    EXPECT_EQ(camera->PlanarDirection, after);
    bridge->SetEnabled(false);
    input->Post(press);
    Frames(1);
    EXPECT_FALSE(engine::Cursor::captured()) << "no drag look without the bridge";
}

TEST_F(FollowCamera, TwoJumpPressesBeforeAFrameMakeOneJump) {
    Build(false);
    Frames(20);
    source->OnJumpButtonClick();
    source->OnJumpButtonClick();
    // The request is a flag held until a frame consumes it, so the second press merely sets it
    // again.
    EXPECT_TRUE(bridge->JumpRequested());
    Frames(1);
    EXPECT_FALSE(bridge->JumpRequested());
    Frames(10);
    EXPECT_GT(motor->transientPosition().y, 0.3f) << "it jumped";
}

TEST_F(FollowCamera, WalkingFollowsTheCameraAndStopsUnderTheLock) {
    Build(false);
    source->move = {0.0f, 1.0f};
    Frames(25);
    EXPECT_GT(motor->transientPosition().z, 1.0f) << "forward is where the camera looks";
    InputLocks::LockMovement();
    // The stick is still pushed forward. These 0.3 s let the character come to a halt before its
    // position is taken.
    Frames(15);
    const engine::Vector3 held = motor->transientPosition();
    Frames(10);
    EXPECT_LT(engine::Vector3::Distance(held, motor->transientPosition()), 0.02f);
    // The lock is static and would carry over into later tests. The checks above are EXPECTs,
    // which do not return early, so this line is reached even when one fails.
    InputLocks::ResetForTests();
}

} // namespace
