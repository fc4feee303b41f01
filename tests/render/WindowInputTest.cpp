// The window's event pump turns the operating system's events into input events: synthetic SDL events are
// pushed into a real window's queue and read back through the input system.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;

class WindowInput : public testing::Test {
protected:
    void SetUp() override {
        WindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.resizable = false;
        window = Window::Open(settings);
        ASSERT_NE(window, nullptr);
        world.UseSteppedClock();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void Frame() {
        window->PumpEvents(&input);
        world.StepFrames(1);
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    std::unique_ptr<Window> window;
    World world;
    InputSystem& input = world.AddSystem<InputSystem>();
};

TEST_F(WindowInput, KeysButtonsWheelAndFingersArriveWithBottomLeftPixels) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    Push(key);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 40;
    Push(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    Push(wheel);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    Frame();

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    const float scale = static_cast<float>(window->DrawableWidth()) / 320.0f;
    EXPECT_EQ(Input::mousePosition(), Vector2(10 * scale, window->DrawableHeight() - 40 * scale));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1));
    ASSERT_EQ(Input::touchCount(), 2) << "the mouse's touch and the finger";
    const Touch fingerTouch = Input::GetTouch(1);
    EXPECT_EQ(fingerTouch.fingerId, 1) << "SDL's finger ids become small numbers";
    EXPECT_EQ(fingerTouch.position,
              Vector2(window->DrawableWidth() * 0.5f, window->DrawableHeight() * 0.75f));

    key.type = SDL_KEYUP;
    Push(key);
    finger.type = SDL_FINGERUP;
    Push(finger);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(WindowInput, CloseRequestsAreRemembered) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->CloseRequested());
    Frame();
    EXPECT_TRUE(window->CloseRequested());
}

} // namespace
