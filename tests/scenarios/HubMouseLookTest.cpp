// The desktop look on the shipped hub at the settings' default sensitivity: a drag in the view of about a
// hand's movement turns the view half round.
#include "HubFixture.h"

#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/Camera/ExampleCharacterCamera.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

class HubMouseLook : public scenario_tests::HubFixture {};

TEST_F(HubMouseLook, ADragOfNineHundredPixelsTurnsTheViewHalfRound) {
    InputSystem& input = world->AddSystem<InputSystem>();
    (void)UISystem::Of(*world);
    ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
    world->StepFrames(10, 1.0 / 60.0);
    auto* camera = world->FindObjectOfType<Tumblewick::ExampleCharacterCamera>();
    ASSERT_NE(camera, nullptr);
    const Vector3 before = camera->PlanarDirection;

    InputEvent e;
    e.position = {Screen::Width() * 0.4f, Screen::Height() * 0.5f}; // the view, clear of the HUD
    e.type = InputEvent::Type::MouseDown;
    e.button = 1;
    input.Post(e);
    world->StepFrames(1, 1.0 / 60.0);
    ASSERT_TRUE(Cursor::captured()) << "the press was taken by the UI";
    e.type = InputEvent::Type::MouseMove;
    e.delta = {30, 0};
    for (int i = 0; i < 30; ++i) {
        input.Post(e);
        world->StepFrames(1, 1.0 / 60.0);
    }
    e.type = InputEvent::Type::MouseUp;
    input.Post(e);
    world->StepFrames(1, 1.0 / 60.0);

    const float turned = std::acos(std::clamp(Vector3::Dot(before.Normalized(), camera->PlanarDirection.Normalized()), -1.0f, 1.0f)) *
                         Mathf::Rad2Deg;
    EXPECT_NEAR(turned, 180.0f, 20.0f);
}

} // namespace
