/*
 * Runs the hub in process with an input system added and checks which input source the character
 * listens to. One test loads the scene as it is and expects the mouse-and-keyboard source; the
 * other builds it from edited JSON with the touch source on. Posted finger events then go through
 * the on-screen joystick to the character, and results are read from the player's position after
 * stepping frames of a sixtieth of a second.
 */
#include "HubAsOneFile.h"
#include "HubFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/Input/InputLocks.h"
#include "game/Input/InputModule.h"
#include "game/Input/MouseKeyboardInputModule.h"
#include "game/Input/TouchInputModule.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using namespace engine;

class HubTouchControls : public scenario_tests::HubFixture {
protected:
    HubTouchControls() {
        input = &world->AddSystem<InputSystem>();
        (void)UISystem::Of(*world);
    }
    // The shipped hub, with the input facade pointed at the touch source as a phone build's scene has it.
    void LoadForTouch() {
        // The switch is made in the scene's JSON before anything is built, so no component ever
        // exists with the desktop setting.
        nlohmann::ordered_json scene = scenario_tests::HubAsOneFile();
        // Stays false if no object named Input carries an InputModule, which would otherwise leave
        // a desktop scene under a touch test.
        bool patched = false;
        for (auto& object : scene["objects"])
            if (object["name"] == "Input")
                for (auto& component : object["components"])
                    if (component["type"] == "InputModule") {
                        component["fields"]["_isTouchInput"] = true;
                        component["fields"]["_touchInput"] = "touchInput";
                        patched = true;
                    }
        ASSERT_TRUE(patched) << "no InputModule on the hub's Input object";
        LoadDiagnostics diagnostics;
        std::unique_ptr<HierarchyDescription> description = SceneLoader::ReadText(
            "scenes/Hub.json (touch)", scene.dump(), AssetDatabase::Current(), diagnostics);
        ASSERT_NE(description, nullptr) << Problems();
        ASSERT_TRUE(SceneLoader::Build(*description, AssetDatabase::Current(), diagnostics)) << Problems();
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }
    // Null when the HUD or its child is missing, so a test can tell absent controls from hidden
    // ones; the desktop test relies on finding them while inactive.
    [[nodiscard]] GameObject* TouchControls() const {
        GameObject* hud = world->Find("HUD");
        Transform* controls = hud ? hud->transform().Find("TouchControls") : nullptr;
        return controls ? &controls->gameObject() : nullptr;
    }
    [[nodiscard]] Vector3 PlayerPosition() const { return world->Find("Player")->transform().position(); }
    void Frames(int count) { world->StepFrames(count, 1.0 / 60.0); }

    InputSystem* input = nullptr;
};

// On the desktop the scene names the mouse-and-keyboard source: the touch controls stay hidden.
TEST_F(HubTouchControls, TheDesktopHubUsesMouseAndKeyboardWithTheTouchControlsHidden) {
    ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
    Frames(2);
    auto* module = world->FindObjectOfType<Tumblewick::InputModule>();
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->IsTouchInput());
    // The cast gives null for a source of another type as well as for no source at all.
    EXPECT_NE(dynamic_cast<const Tumblewick::MouseKeyboardInputModule*>(module->Source()), nullptr);
    ASSERT_NE(TouchControls(), nullptr);
    EXPECT_FALSE(TouchControls()->activeInHierarchy());
}

// With the touch source chosen, its controls show; a finger pushing the joystick up walks the character
// forward, letting go stops it, and while the movement lock is held the same push does nothing.
TEST_F(HubTouchControls, DraggingTheJoystickWalksTheCharacter) {
    LoadForTouch();
    Frames(30);
    ASSERT_NE(TouchControls(), nullptr);
    ASSERT_TRUE(TouchControls()->activeInHierarchy()) << "the touch source did not show its controls";
    auto* stick = world->FindObjectOfType<VirtualJoystick>();
    ASSERT_NE(stick, nullptr);
    const Vector2 centre =
        RectTransformUtility::ScreenCenter(static_cast<RectTransform&>(stick->transform()));

    const Vector3 before = PlayerPosition();
    input->Post({.type = InputEvent::Type::TouchDown, .fingerId = 1, .position = centre});
    Frames(1);
    // Ten moves of 8 units, one per frame, make a drag: the first ends 8 above the centre, the
    // last 80.
    for (int i = 1; i <= 10; ++i) {
        input->Post(
            {.type = InputEvent::Type::TouchMove, .fingerId = 1, .position = centre + Vector2(0, 8.0f * i)});
        Frames(1);
    }
    EXPECT_GT(stick->Vertical(), 0.3f);
    // No event is posted in this second, so the character has to keep walking on a finger that is
    // merely held still.
    Frames(60);
    const Vector3 walked = PlayerPosition();
    EXPECT_GT(walked.z - before.z, 2.0f) << "the character did not walk forward";
    EXPECT_LT(std::abs(walked.x - before.x), 0.5f);

    input->Post({.type = InputEvent::Type::TouchUp, .fingerId = 1, .position = centre + Vector2(0, 80)});
    // Half a second to come to rest before the reference position is taken; the next half second
    // must then add almost nothing.
    Frames(30);
    const Vector3 stopped = PlayerPosition();
    Frames(30);
    EXPECT_LT((PlayerPosition() - stopped).Magnitude(), 0.05f) << "still walking after the finger let go";

    // Taken before the new finger lands, so the whole gesture happens under the lock, and released
    // only after the last of its 61 frames.
    Tumblewick::InputLocks::LockMovement();
    input->Post({.type = InputEvent::Type::TouchDown, .fingerId = 2, .position = centre});
    Frames(1);
    input->Post({.type = InputEvent::Type::TouchMove, .fingerId = 2, .position = centre + Vector2(0, 80)});
    Frames(60);
    Tumblewick::InputLocks::UnlockMovement();
    // Measured from the same resting point as above, so a late drift after the first release would
    // show here too.
    EXPECT_LT((PlayerPosition() - stopped).Magnitude(), 0.05f) << "walked while movement was locked";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

} // namespace
