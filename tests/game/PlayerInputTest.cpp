/*
 * Drives player input from its sources through to the facade that the game reads. A source
 * supplies move and look vectors and raises button events; the facade takes its source from a
 * given object, filters the movement and passes the events on. Movement locks are global state
 * that both the facade and the touch source obey, so the fixture clears them around each test.
 * Posted input events are seen only once the world is stepped, which the tests do by hand.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/Input/DeltaTouchHandler.h"
#include "game/Input/InputLocks.h"
#include "game/Input/InputModule.h"
#include "game/Input/MouseKeyboardInputModule.h"
#include "game/Input/MultiEventButton.h"
#include "game/Input/TouchInputModule.h"
#include "tests/game/FakeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tumblewick;
using game_tests::FakeInput;

class PlayerInput : public ::testing::Test {
protected:
    PlayerInput() {
        InputLocks::ResetForTests();
        world.UseSteppedClock();
    }
    // Locks are static and outlive the world, so one left held by a test that stopped early would
    // zero walking in whichever test ran next.
    ~PlayerInput() override { InputLocks::ResetForTests(); }

    InputModule* Facade(engine::GameObject* sourceObject) {
        // The batch groups adding the component with setting its source, so the module starts up
        // with the field already filled in. Without it the module could look for a source before
        // there is one.
        world.BeginBatch();
        auto* module = engine::GameObject::Create("Player")->AddComponent<InputModule>();
        module->_touchInput = sourceObject;
        world.EndBatch();
        return module;
    }

    engine::World world;
};

TEST_F(PlayerInput, TheFacadeZeroesWalkingWhileLockedAndCanForbidWalkingBack) {
    engine::GameObject* sourceObject = engine::GameObject::Create("Source");
    auto* source = sourceObject->AddComponent<FakeInput>();
    InputModule* module = Facade(sourceObject);
    EXPECT_EQ(source->enabledCalls, 1) << "the chosen source is switched on";
    ASSERT_EQ(module->Source(), source);

    struct Case {
        engine::Vector2 move;
        bool forwardOnly;
        bool locked;
        engine::Vector2 expected;
    };
    // Forward-only clips just a negative y: (0.4, -0.7) becomes (0.4, 0), while y = 0.9 passes
    // unchanged and sideways movement is kept. A lock zeroes both axes whatever the forward-only
    // setting.
    const Case cases[] = {
        {{0.4f, -0.7f}, false, false, {0.4f, -0.7f}},
        {{0.4f, -0.7f}, true, false, {0.4f, 0.0f}},
        {{0.2f, 0.9f}, true, false, {0.2f, 0.9f}},
        {{0.2f, 0.9f}, false, true, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        source->move = c.move;
        source->look = {3.0f, -1.0f};
        module->SetReverseMovmentState(c.forwardOnly);
        if (c.locked)
            InputLocks::LockMovement();
        EXPECT_EQ(module->GetMoveInput(), c.expected);
        EXPECT_EQ(module->GetLookInput(), (engine::Vector2{3.0f, -1.0f})) << "look is never locked";
        if (c.locked)
            InputLocks::UnlockMovement();
    }
}

TEST_F(PlayerInput, TheFacadeReRaisesTheSourcesButtonsOnlyWhileEnabled) {
    engine::GameObject* sourceObject = engine::GameObject::Create("Source");
    auto* source = sourceObject->AddComponent<FakeInput>();
    InputModule* module = Facade(sourceObject);
    std::vector<std::string> heard;
    module->JumpPressed.Add([&] { heard.push_back("jump"); });
    module->UseActiveItem.Add([&] { heard.push_back("use"); });
    module->HotKeyDown.Add([&](int index) { heard.push_back("hotkey " + std::to_string(index)); });
    source->OnJumpButtonClick();
    source->OnInteractButtonClick();
    // Hot keys are numbered from 1 on the way in and reported as an index from 0, so key 1 is
    // heard as "hotkey 0".
    module->InvokeHotKeyDown(1);
    module->SetEnabled(false);
    source->OnJumpButtonClick();
    // Comparing the whole list checks the order as well, and a second "jump" from the click after
    // disabling would show up as an extra entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"jump", "use", "hotkey 0"}));
}

TEST_F(PlayerInput, AFacadeWithoutASourceSaysSoAndReadsZero) {
    // The capture has to start before Facade is called, because the error is logged while the
    // module is being set up.
    engine::LogCapture log;
    InputModule* module = Facade(engine::GameObject::Create("Empty"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'Empty' carries no input source"), 1);
    EXPECT_EQ(module->GetMoveInput(), engine::Vector2::Zero());
    EXPECT_FALSE(module->IsLookPressed());
}

TEST_F(PlayerInput, TheLookAreaKeepsASteadyDragAndForgetsAFingerAtRest) {
    auto* area = engine::GameObject::Create("LookArea")->AddComponent<DeltaTouchHandler>();
    engine::PointerEventData drag;
    drag.dragging = true;
    drag.delta = {5.0f, 2.0f};
    area->OnPointerDown(drag);
    EXPECT_TRUE(area->IsPressed());
    // An unchanged delta is still movement. A handler that judged rest by comparing with the
    // previous delta would fall to zero on the second frame of a steady drag; what counts is
    // whether a drag event arrived for the frame.
    for (int frame = 0; frame < 3; ++frame) {
        area->OnDrag(drag); // the same delta every frame
        world.StepFrames(1);
        EXPECT_EQ(area->Delta(), (engine::Vector2{5.0f, 2.0f})) << "frame " << frame;
    }
    world.StepFrames(1); // the finger rests: no drag event
    EXPECT_EQ(area->Delta(), engine::Vector2::Zero());

    drag.dragging = false;
    area->OnDrag(drag);
    EXPECT_EQ(area->Delta(), engine::Vector2::Zero()) << "no drag under way";
    drag.dragging = true;
    // A new delta is set first so that there is something to clear. No frame is stepped
    // afterwards, so ending the drag must zero it at once.
    area->OnDrag(drag);
    area->OnEndDrag(drag);
    EXPECT_EQ(area->Delta(), engine::Vector2::Zero());
    area->OnPointerUp(drag);
    EXPECT_FALSE(area->IsPressed());
}

// Adds a touch source wired to a real stick, a jump button and one HUD object. No look area is
// assigned, so tests here also cover a source with that part absent.
class TouchControls : public PlayerInput {
protected:
    TouchControls() {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* stickObject = engine::GameObject::CreateWith<engine::RectTransform>("Joystick");
        stick = stickObject->AddComponent<engine::VirtualJoystick>();
        jumpButton = engine::GameObject::CreateWith<engine::RectTransform>("Jump")->AddComponent<MultiEventButton>();
        hud = engine::GameObject::Create("TouchHud");
        world.BeginBatch();
        touch = engine::GameObject::Create("TouchInput")->AddComponent<TouchInputModule>();
        touch->_moveInput = stick;
        touch->_jumpButton = jumpButton;
        touch->_touchInputUIElements = {hud};
        world.EndBatch();
    }
    // Holds the stick pushed to the right.
    void Push() {
        engine::PointerEventData press;
        press.position = {1000.0f, 0.0f};
        stick->OnPointerDown(press);
        // A fatal assertion in a helper leaves only the helper, not the calling test, so a test
        // goes on after a failure here with the stick still centred.
        ASSERT_GT(stick->Direction().x, 0.0f);
    }

    engine::VirtualJoystick* stick = nullptr;
    MultiEventButton* jumpButton = nullptr;
    engine::GameObject* hud = nullptr;
    TouchInputModule* touch = nullptr;
};

TEST_F(TouchControls, TheLockRecentresAndSwitchesOffTheStickAndTheReleaseGivesItBack) {
    Push();
    // No frame is stepped before the checks, so the module must respond to the lock change itself
    // and not in a later update.
    InputLocks::LockMovement();
    EXPECT_EQ(stick->Direction(), engine::Vector2::Zero()) << "recentred at once";
    EXPECT_FALSE(stick->enabled());
    InputLocks::UnlockMovement();
    EXPECT_TRUE(stick->enabled());
    EXPECT_EQ(stick->Direction(), engine::Vector2::Zero()) << "the release does not move it";

    // Switched off while the lock came and went, and on again while a lock is held.
    touch->SetEnabledState(false);
    EXPECT_FALSE(hud->activeSelf());
    InputLocks::LockMovement();
    EXPECT_TRUE(stick->enabled()) << "an idle source leaves the stick alone";
    touch->SetEnabledState(true);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(stick->enabled()) << "caught up with the lock";
    // Now the opposite order: the source goes idle while the lock has its stick off, and misses
    // the release. Enabling must read the lock state afresh, or the stick would stay dead with no
    // lock held.
    touch->SetEnabledState(false);
    InputLocks::UnlockMovement();
    touch->SetEnabledState(true);
    EXPECT_TRUE(stick->enabled());
}

TEST_F(TouchControls, TheJumpButtonsPressJumpsAndTheSourceReadsItsParts) {
    int jumps = 0;
    touch->Jump().Add([&] { ++jumps; });
    engine::PointerEventData press;
    jumpButton->OnPointerDown(press);
    jumpButton->OnPointerUp(press);
    EXPECT_EQ(jumps, 1) << "the press, not the release";
    touch->SetEnabledState(false);
    jumpButton->OnPointerDown(press);
    EXPECT_EQ(jumps, 1);

    // The source is still switched off from above, yet reading it passes the stick's direction
    // through. Being disabled stops its jump event, not its vectors.
    Push();
    EXPECT_EQ(touch->GetMoveInputVector(), stick->Direction());
    EXPECT_EQ(touch->GetLookInputVector(), engine::Vector2::Zero()) << "no look area";
    EXPECT_FALSE(touch->IsLookPressed());
}

TEST_F(TouchControls, AMissingElementListIsReportedAndTheModuleStillSwitches) {
    engine::LogCapture log;
    // An empty list means there are no elements to show or hide. That is logged as an error but
    // must not keep the module's own enabled state from changing.
    touch->_touchInputUIElements.clear();
    touch->SetEnabledState(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Check TouchInputUIElements array in TouchInputModule class"), 1);
    EXPECT_FALSE(touch->enabled());
}

TEST_F(PlayerInput, MouseAndKeyboardReadRawAxesAndJumpOnTheKeyPress) {
    auto& input = world.AddSystem<engine::InputSystem>();
    auto* source = engine::GameObject::Create("Desktop")->AddComponent<MouseKeyboardInputModule>();
    int jumps = 0;
    source->Jump().Add([&] { ++jumps; });
    engine::InputEvent key;
    key.type = engine::InputEvent::Type::KeyDown;
    key.key = engine::KeyCode::D;
    input.Post(key);
    key.key = engine::KeyCode::Space;
    input.Post(key);
    engine::InputEvent mouse;
    mouse.type = engine::InputEvent::Type::MouseMove;
    mouse.delta = {20.0f, -10.0f};
    input.Post(mouse);
    world.StepFrames(1);
    // D alone gives the full 1 on x after a single frame; a smoothed axis would still be on its
    // way there.
    EXPECT_EQ(source->GetMoveInputVector(), (engine::Vector2{1.0f, 0.0f}));
    // The expected value comes from the engine's own axes, so the test does not depend on how a
    // delta of 20 is scaled. The check after it makes sure the two sides are not merely both zero.
    EXPECT_EQ(source->GetLookInputVector(),
              (engine::Vector2{engine::Input::GetAxisRaw("Mouse X"), engine::Input::GetAxisRaw("Mouse Y")}));
    EXPECT_GT(source->GetLookInputVector().x, 0.0f);
    EXPECT_FALSE(source->IsLookPressed());
    EXPECT_EQ(jumps, 1);
    world.StepFrames(1);
    EXPECT_EQ(jumps, 1) << "held, not pressed again";

    // The event still carries Space from before, so this releases Space and leaves D held.
    key.type = engine::InputEvent::Type::KeyUp;
    input.Post(key);
    world.StepFrames(1);
    // Down and up again before the next frame reads them, as a quick tap on a slow frame: still a press.
    key.type = engine::InputEvent::Type::KeyDown;
    input.Post(key);
    key.type = engine::InputEvent::Type::KeyUp;
    input.Post(key);
    world.StepFrames(1);
    EXPECT_EQ(jumps, 2);
}

} // namespace
