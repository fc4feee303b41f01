// The window's event pump turns the operating system's events into input events: synthetic SDL events are
// pushed into a real window's queue and read back through the input system.
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/common/GlWindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;

class WindowInput : public window_test::GlWindowFixture {
protected:
    // Pumping first moves whatever the system has already reported, such as events from opening
    // the window, into SDL's queue, where the flush can drop it. The tests then start from an
    // empty queue.
    void SetUpWorld() override {
        input = &world->AddSystem<InputSystem>();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL copies the event into its queue, so a test may change and push the same struct again.
    // The result is 1 when it was queued, 0 when a filter dropped it and negative on an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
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
    StepFrames(1);

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Mouse events count in window units from the top left, input in drawable pixels from the
    // bottom left. With a drawable 640 wide the scale is 2, and (10, 40) becomes (20, height -
    // 80).
    const float scale = static_cast<float>(window->DrawableWidth()) / 320.0f;
    EXPECT_EQ(Input::mousePosition(), Vector2(10 * scale, window->DrawableHeight() - 40 * scale));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1));
    ASSERT_EQ(Input::touchCount(), 2) << "the mouse's touch and the finger";
    const Touch fingerTouch = Input::GetTouch(1);
    EXPECT_EQ(fingerTouch.fingerId, 1) << "SDL's finger ids become small numbers";
    // SDL gives finger positions as fractions of the window from the top left, so 0.25 from the
    // top is 0.75 from the bottom.
    EXPECT_EQ(fingerTouch.position,
              Vector2(window->DrawableWidth() * 0.5f, window->DrawableHeight() * 0.75f));

    // Only the type changes; the key symbol and finger id stay, which pairs each release with its
    // press.
    key.type = SDL_KEYUP;
    Push(key);
    finger.type = SDL_FINGERUP;
    Push(finger);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(WindowInput, CloseRequestsAreRemembered) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Pushing only queues the event; the window learns of it when the next frame pumps the queue.
    EXPECT_FALSE(window->CloseRequested());
    StepFrames(1);
    EXPECT_TRUE(window->CloseRequested());
}

} // namespace
