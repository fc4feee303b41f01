/*
 * Posts raw key, mouse, scroll and touch events, steps the world, and checks what the game reads
 * through Input and what the UI reads through Pointers(). Posted events show up in those reads
 * only after the next Frame(). Presses, releases and motion last for that one frame, while held
 * keys and buttons carry over until released. Cursor settings and holds on game reads are called
 * directly and take effect without a frame.
 */
#include "InputFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using input_test::InputFixture;
using T = InputEvent::Type;

using InputSystemTest = InputFixture;

TEST_F(InputSystemTest, KeysAreDownForTheFrameTheyArriveInAndHeldUntilReleased) {
    Post(T::KeyDown, KeyCode::W);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::anyKeyDown());

    Post(T::KeyDown, KeyCode::W); // a second down while held is no new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));

    Post(T::KeyUp, KeyCode::W);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));

    // Down and up between two frames: both edges are seen, the key is not held.
    Post(T::KeyDown, KeyCode::Space);
    Post(T::KeyUp, KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputSystemTest, LosingFocusReleasesEverything) {
    Post(T::KeyDown, KeyCode::A);
    Mouse(T::MouseDown, {5, 5});
    Frame();
    // No key up or mouse up is posted; the focus event alone has to release both. The touch made
    // by the mouse button stays listed for this frame as Canceled rather than Ended, so a game can
    // tell an interrupted touch from a finished one.
    Post(T::FocusLost);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputSystemTest, TheLeftButtonActsAsTouchZeroThroughEveryPhase) {
    // The steps share one pointer and run in order, each starting where the last one left it. The
    // delta is measured from the previous step: the drag gives 25 - 10 = 15 in x, and the release
    // at y = 30 gives 30 - 20 = 10, so a touch can still move in the frame it ends.
    struct Step {
        const char* what;
        std::function<void()> act;
        int touches;
        TouchPhase phase;
        Vector2 delta;
    };
    const Step steps[] = {
        {"press",
         [&] {
             Mouse(T::MouseDown, {10, 20});
         },
         1,
         TouchPhase::Began,
         {0, 0}},
        {"drag",
         [&] {
             Mouse(T::MouseMove, {25, 20});
         },
         1,
         TouchPhase::Moved,
         {15, 0}},
        {"hold still", [] {}, 1, TouchPhase::Stationary, {0, 0}},
        {"release",
         [&] {
             Mouse(T::MouseUp, {25, 30});
         },
         1,
         TouchPhase::Ended,
         {0, 10}},
        {"gone", [] {}, 0, TouchPhase::Ended, {0, 0}},
    };
    for (const Step& s : steps) {
        s.act();
        Frame();
        ASSERT_EQ(Input::touchCount(), s.touches) << s.what;
        // With no touch there is nothing to index, so the phase and delta in the "gone" row are
        // placeholders that are not compared.
        if (s.touches) {
            EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << s.what;
            EXPECT_EQ(Input::GetTouch(0).phase, s.phase) << s.what;
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, s.delta) << s.what;
        }
    }

    // A tap inside one frame still shows: ended, and begun in this very frame.
    Mouse(T::MouseDown, {1, 1});
    Mouse(T::MouseUp, {1, 1});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetTouch(0).beganThisFrame);

    // Only the touch goes away. The button itself is still read as pressed.
    input.SetMouseEmulatesTouch(false);
    Mouse(T::MouseDown, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputSystemTest, PointersListPressesAndReleasesInOrderThenWhereEachPointerIs) {
    // One expected entry of Pointers(). A pointer can appear several times in a frame, once for
    // each press or release and once more for its position.
    struct Sample {
        int id;
        Vector2 at;
        bool pressed, released, down;
    };
    auto expectPointers = [&](const std::vector<Sample>& expected) {
        const auto& pointers = input.Pointers();
        // Asserted before the loop because the loop indexes both lists by the expected size. A
        // failure leaves the lambda, not the test.
        ASSERT_EQ(pointers.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("sample " + std::to_string(i));
            EXPECT_EQ(pointers[i].pointerId, expected[i].id);
            EXPECT_EQ(pointers[i].isTouch, expected[i].id != PointerInfo::kMouseId);
            EXPECT_EQ(pointers[i].position, expected[i].at);
            EXPECT_EQ(pointers[i].pressedThisFrame, expected[i].pressed);
            EXPECT_EQ(pointers[i].releasedThisFrame, expected[i].released);
            EXPECT_EQ(pointers[i].isDown, expected[i].down);
        }
    };
    constexpr int kMouse = PointerInfo::kMouseId;

    // Both pointers get an edge in this frame. Edges are listed in the order posted, and no extra
    // position entry follows for a pointer that has not moved since its edge.
    Mouse(T::MouseDown, {50, 60});
    Finger(T::TouchDown, 1, {100, 200});
    Frame();
    {
        SCOPED_TRACE("the mouse's own touch is not listed again");
        expectPointers({{kMouse, {50, 60}, true, false, true}, {1, {100, 200}, true, false, true}});
    }
    EXPECT_EQ(Input::touchCount(), 2);

    // Without edges each pointer that is present gets one entry, with the touch ahead of the
    // mouse, although the mouse was pressed first.
    Frame();
    {
        SCOPED_TRACE("held still");
        expectPointers({{1, {100, 200}, false, false, true}, {kMouse, {50, 60}, false, false, true}});
    }

    // In one frame: the finger slides and lifts, the mouse lets go, clicks again further on and moves on.
    Finger(T::TouchMove, 1, {105, 200});
    Finger(T::TouchUp, 1, {110, 200});
    Mouse(T::MouseUp, {50, 60});
    Mouse(T::MouseDown, {70, 60});
    Mouse(T::MouseUp, {70, 60});
    Mouse(T::MouseMove, {90, 60});
    Frame();
    {
        SCOPED_TRACE("each edge where it happened");
        // Five entries come from six events. The finger's slide has none of its own and only shows
        // in where it lifts, and a lifted finger gets no closing position. The mouse moved after
        // its last edge, so it ends with an entry at (90, 60). isDown tells the state at that
        // edge: the press at (70, 60) has it true although the button is up by the end of the
        // frame.
        expectPointers({{1, {110, 200}, false, true, false},
                        {kMouse, {50, 60}, false, true, false},
                        {kMouse, {70, 60}, true, false, true},
                        {kMouse, {70, 60}, false, true, false},
                        {kMouse, {90, 60}, false, false, false}});
    }
}

TEST_F(InputSystemTest, KeyAxesEaseTowardsThePressedDirectionAndSnapWhenItFlips) {
    Post(T::KeyDown, KeyCode::D);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The eased axis moves 3 units a second, so one frame of 1/60 s brings it to 0.05, while the
    // raw axis is at 1 at once.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);
    // 30 more frames would add 1.5, so this also checks that the axis stops at 1.
    Frame(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    Post(T::KeyUp, KeyCode::D);
    Post(T::KeyDown, KeyCode::LeftArrow);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Easing down from 1 would still read well above 0 here. The flip drops the value to 0 first
    // and then takes one step of 0.05 the other way.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-5f) << "snapped through 0";

    Post(T::KeyUp, KeyCode::LeftArrow);
    // With no key held the axis returns to 0 and rests there, without running past it in the
    // frames left over.
    Frame(10);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    Post(T::KeyDown, KeyCode::W);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputSystemTest, MouseAxesScaleThisFramesMotion) {
    // Filled in by hand so that the delta differs from the position: the axes must report the
    // motion, not where the pointer is.
    InputEvent move;
    move.type = T::MouseMove;
    move.position = {40, 30};
    move.delta = {40, -20};
    input.Post(move);
    InputEvent wheel;
    wheel.type = T::Scroll;
    wheel.delta = {0, 2};
    input.Post(wheel);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 40.0f) << "one unit per pixel, as a touch drag";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -20.0f);
    // The wheel axis is the scroll delta times 0.1, so 2 becomes 0.2, while mouseScrollDelta gives
    // the 2 unscaled.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    // Nothing was posted for this frame. Motion belongs to a single frame, so the axis falls
    // straight back to 0.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputSystemTest, AnUnknownAxisReadsZeroWithOneError) {
    LogCapture log;
    // Two reads by two different calls share one error, so a game asking for a wrong name
    // repeatedly does not fill the log.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Jump'"), 1);
}

TEST_F(InputSystemTest, CursorSettingsGoToTheInputSystem) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(input.cursorLockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
}

// One frame with every kind of input in it, read through the game's view with and without a hold.
TEST_F(InputSystemTest, SuspendedGameReadsAnswerNothingWhileTheUiPointerStaysLive) {
    // Gives each probe below something to read: W is pressed and held and drives Vertical, Space
    // and button 1 supply the releases, and the move from x = 40 to 60 supplies the mouse motion.
    Post(T::KeyDown, KeyCode::W);
    Post(T::KeyDown, KeyCode::Space);
    Post(T::KeyUp, KeyCode::Space);
    Mouse(T::MouseDown, {40, 30});
    Mouse(T::MouseDown, {40, 30}, 1);
    Mouse(T::MouseUp, {40, 30}, 1);
    Mouse(T::MouseMove, {60, 30});
    InputEvent wheel;
    wheel.type = T::Scroll;
    wheel.delta = {0, 2};
    input.Post(wheel);
    Finger(T::TouchDown, 3, {200, 100});
    Frame();

    // Wraps one read so that true means the game sees some input. The same table then serves with
    // and without a hold.
    struct Probe {
        const char* what;
        std::function<bool()> readsSomething;
    };
    const std::vector<Probe> probes{
        {"GetKey", [] { return Input::GetKey(KeyCode::W); }},
        {"GetKeyDown", [] { return Input::GetKeyDown(KeyCode::W); }},
        {"GetKeyUp", [] { return Input::GetKeyUp(KeyCode::Space); }},
        {"anyKey", [] { return Input::anyKey(); }},
        {"anyKeyDown", [] { return Input::anyKeyDown(); }},
        {"GetMouseButton", [] { return Input::GetMouseButton(0); }},
        {"GetMouseButtonDown", [] { return Input::GetMouseButtonDown(0); }},
        {"GetMouseButtonUp", [] { return Input::GetMouseButtonUp(1); }},
        {"mouseDelta", [this] { return input.mouseDelta() != Vector2::Zero(); }},
        {"mouseScrollDelta", [] { return Input::mouseScrollDelta() != Vector2::Zero(); }},
        {"touchCount", [] { return Input::touchCount() > 0; }},
        {"touches", [this] { return !input.touches().empty(); }},
        {"GetAxisRaw Vertical", [] { return Input::GetAxisRaw("Vertical") != 0.0f; }},
        {"GetAxis Vertical", [] { return Input::GetAxis("Vertical") != 0.0f; }},
        {"GetAxis Mouse X", [] { return Input::GetAxis("Mouse X") != 0.0f; }},
        {"GetAxis Mouse ScrollWheel", [] { return Input::GetAxis("Mouse ScrollWheel") != 0.0f; }},
    };
    auto expectAll = [&](bool readsSomething, const char* when) {
        for (const Probe& p : probes)
            EXPECT_EQ(p.readsSomething(), readsSomething) << p.what << " " << when;
    };
    expectAll(true, "before any hold");

    input.SuspendGameReads();
    // Holds are counted, so two of them need two resumes before the game can read again.
    input.SuspendGameReads();
    EXPECT_TRUE(input.gameReadsSuspended());
    expectAll(false, "under two holds, taken mid-frame");
    EXPECT_EQ(Input::mousePosition(), Vector2(60, 30)) << "where the pointer is stays known";
    // The press and release of button 1 add no entries here: the three are the left press, the
    // finger and the mouse's final position.
    ASSERT_EQ(input.Pointers().size(), 3u)
        << "the UI still gets the mouse's press, the touch and where the mouse went";
    EXPECT_TRUE(input.Pointers()[0].pressedThisFrame);
    EXPECT_TRUE(input.Pointers()[1].isTouch);
    EXPECT_TRUE(input.Pointers()[2].isDown);
    input.ResumeGameReads();
    expectAll(false, "with one of two holds let go");
    input.ResumeGameReads();
    // No frame was stepped since the first hold, and every probe reads again, even the one-frame
    // presses. A hold hides the current frame's input from the game instead of clearing it.
    expectAll(true, "with every hold let go");

    LogCapture log;
    // One resume too many logs an error and leaves the count at zero, so a later hold still works
    // with a single resume.
    input.ResumeGameReads();
    EXPECT_EQ(log.Count(LogLevel::Error, "not suspended"), 1);
    EXPECT_FALSE(input.gameReadsSuspended()) << "a resume without a hold does not count below zero";
}

TEST_F(InputSystemTest, UnderAHoldAxesRestAndPressesAreNotSeenAfterwards) {
    Post(T::KeyDown, KeyCode::D);
    // At 0.05 a frame the axis is full after 20 frames, so it has settled at 1 before the hold
    // starts.
    Frame(30);
    ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    input.SuspendGameReads();
    Post(T::KeyDown, KeyCode::Space);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    // A second frame under the hold puts the press of Space a frame in the past, so after the
    // resume only its held state is left to read.
    Frame();
    input.ResumeGameReads();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "a press made under the hold is not a press later";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "a key still held reads as held";
    // Read before the next frame. D was never released, yet the axis starts over from 0 instead of
    // jumping back to the 1 it had before the hold.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "the eased axis rested under the hold";
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f) << "eases up from rest again";
}

// A plain TEST with a bare World, so nothing here sets up an input system. The static reads must
// still answer with neutral values, which lets game code call them without checking first.
TEST(InputWithoutSystem, ReadsAsNothingPressed) {
    World world;
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
}

} // namespace
