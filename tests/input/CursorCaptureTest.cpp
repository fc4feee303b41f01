// Desktop mouse look by dragging: which presses capture the cursor, what the capture does to the pointer,
// and every way it ends.
#include "InputFixture.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using T = InputEvent::Type;

// The hit test goes by position alone and is strict at the edge: x = 40 is on the panel, x = 150
// is outside it, and so is x = 100 itself. Every test starts with capture on, so the one about the
// off state has to switch it off first.
class CursorCapture : public input_test::InputFixture {
public:
    CursorCapture() {
        // A UI panel over the left half of a 200 x 100 screen.
        input.SetUiHitTest([](Vector2 p) { return p.x < 100.0f; });
        Cursor::SetCaptureOnDrag(true);
    }
    // Public so the lambdas in the endings table, which only get a reference to the fixture, can
    // post keys.
    void Key(T type, KeyCode key) { Post(type, key); }
};

TEST_F(CursorCapture, APressOutsideTheUiCapturesUntilItsButtonGoesUp) {
    for (int button : {0, 1}) {
        SCOPED_TRACE("button " + std::to_string(button));
        Mouse(T::MouseMove, {150, 50});
        Frame();
        Mouse(T::MouseDown, {150, 50}, button);
        Frame();
        EXPECT_TRUE(Cursor::captured());
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

        // Built by hand because position and delta have to be set separately. They agree with each
        // other, 150 - 130 = 20 and 50 - 40 = 10, so the checks show that the delta is used and
        // the position ignored while captured.
        InputEvent move;
        move.type = T::MouseMove;
        move.position = {20, 10}; // where a hidden cursor's relative motion would have taken it
        move.delta = {-130, -40};
        input.Post(move);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -130.0f) << "the motion turns the view";
        EXPECT_EQ(Input::mousePosition(), Vector2(150, 50)) << "the pointer holds still for the UI";

        // The other button coming and going does not end it.
        Mouse(T::MouseDown, {150, 50}, 1 - button);
        Mouse(T::MouseUp, {150, 50}, 1 - button);
        Frame();
        EXPECT_TRUE(Cursor::captured());

        // The release carries (20, 10), yet the pointer still reads (150, 50) once the capture is
        // over: it stays where the press was.
        Mouse(T::MouseUp, {20, 10}, button);
        Frame();
        EXPECT_FALSE(Cursor::captured());
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
        EXPECT_EQ(Input::mousePosition(), Vector2(150, 50));
    }
}

TEST_F(CursorCapture, PressesOnTheUiAndTheMiddleButtonLeaveTheCursorFree) {
    Mouse(T::MouseDown, {40, 50});
    Frame();
    EXPECT_FALSE(Cursor::captured());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the press itself is still seen";
    // The button is still held from the press at x = 40. Where the press landed decides, not where
    // the drag goes, and the free pointer follows the mouse as usual.
    Mouse(T::MouseMove, {150, 50});
    Frame();
    EXPECT_FALSE(Cursor::captured()) << "dragging a UI press out over the view is no look";
    EXPECT_EQ(Input::mousePosition(), Vector2(150, 50));
    Mouse(T::MouseUp, {150, 50});
    // Same spot that captures for buttons 0 and 1, so only the button number can keep the cursor
    // free here.
    Mouse(T::MouseDown, {150, 50}, 2);
    Frame();
    EXPECT_FALSE(Cursor::captured());
}

TEST_F(CursorCapture, IsOffUnlessAskedForAndTurningItOffFreesTheCursor) {
    Cursor::SetCaptureOnDrag(false);
    Mouse(T::MouseDown, {150, 50});
    Frame();
    EXPECT_FALSE(Cursor::captured());
    Mouse(T::MouseUp, {150, 50});
    Frame();

    Cursor::SetCaptureOnDrag(true);
    Mouse(T::MouseDown, {150, 50});
    Frame();
    ASSERT_TRUE(Cursor::captured());
    // No Frame() follows before the checks: the cursor must be free as soon as the call returns.
    Cursor::SetCaptureOnDrag(false);
    EXPECT_FALSE(Cursor::captured());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

// One way for a capture to end. The act may post an event or change state directly; escape is what
// escapeReleasedCursor() must read after the next frame.
struct Ending {
    const char* name;
    std::function<void(CursorCapture&, InputSystem&)> act;
    bool escape;
};

TEST_F(CursorCapture, EndsOnEscapeFocusLossAHoldOrAnotherLockState) {
    const std::vector<Ending> endings = {
        {"Escape", [](CursorCapture& t, InputSystem&) { t.Key(T::KeyDown, KeyCode::Escape); }, true},
        {"focus lost", [](CursorCapture& t, InputSystem&) { t.Key(T::FocusLost, KeyCode::None); }, false},
        {"game reads held", [](CursorCapture&, InputSystem& s) { s.SuspendGameReads(); }, false},
        {"cursor freed by other code", [](CursorCapture&, InputSystem&) { Cursor::SetLockState(CursorLockMode::None); },
         false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        Mouse(T::MouseDown, {150, 50});
        Frame();
        ASSERT_TRUE(Cursor::captured());
        ending.act(*this, input);
        Frame();
        EXPECT_FALSE(Cursor::captured());
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
        EXPECT_EQ(input.escapeReleasedCursor(), ending.escape);
        // True only for the ending that suspends game reads. The button goes up first so that the
        // second down is a new press, and the hold is let go here so the next ending starts
        // without one.
        if (input.gameReadsSuspended()) {
            Mouse(T::MouseUp, {150, 50});
            Mouse(T::MouseDown, {150, 50});
            Frame();
            EXPECT_FALSE(Cursor::captured()) << "no capture starts under a hold";
            input.ResumeGameReads();
        }
        // Posted after every ending, whether or not Escape was pressed, so the next round begins
        // with the key and button up.
        Key(T::KeyUp, KeyCode::Escape);
        Mouse(T::MouseUp, {150, 50});
        Frame();
        EXPECT_FALSE(input.escapeReleasedCursor()) << "for the one frame only";
    }
}

TEST_F(CursorCapture, EscapeWithNothingCapturedIsAPlainKey) {
    Key(T::KeyDown, KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(input.escapeReleasedCursor());
}

} // namespace
