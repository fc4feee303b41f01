/*
 * Sends input through the real input system and checks what reaches the UI. Tests post window
 * events or play a script, step the world so that a frame handles them, then read the result from
 * a click counter, the cursor's capture state, the recorders' log or the pointer data. Both
 * fixtures add the input system to the world and step one frame before a test sends anything,
 * because that frame connects the two systems. One fixture mostly spreads events over frames, the
 * other packs several into one.
 */
#include "EventFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

// The real input system feeds the event system, and its script clicks UI objects by path.
struct InputHookTest : EventFixture {
    InputSystem& input = world.AddSystem<InputSystem>();
    // MakeImage takes screen pixels even under a parent: the panel covers x 100 to 400 and y 100
    // to 300, and the button x 300 to 380 and y 120 to 160, inside it. The button's initializer
    // uses the panel, so their order matters.
    Image& panel = MakeImage("Panel", root, {100, 100}, {300, 200});
    Image& buttonImage = MakeImage("Button", panel.rectTransform(), {300, 120}, {80, 40});
    Button* button = buttonImage.gameObject().AddComponent<Button>();
    int clicks = 0;

    InputHookTest() {
        button->onClick().AddListener([this] { ++clicks; });
        world.StepFrames(1); // connects the UI to the input system
    }
};

TEST_F(InputHookTest, ScriptClicksOnAPathPressTheButtonEvenWhilePaused) {
    ASSERT_TRUE(ui.ResolveClickPoint("Canvas/Panel/Button").has_value());
    // The click point is the button's centre: 300 + 80/2 and 120 + 40/2.
    EXPECT_TRUE(PointIs(*ui.ResolveClickPoint("Canvas/Panel/Button"), {340, 140}));
    EXPECT_FALSE(ui.ResolveClickPoint("Canvas/Panel/Missing").has_value());
    EXPECT_FALSE(ui.ResolveClickPoint("Elsewhere/Panel").has_value());

    auto script = InputScript::Parse(R"({"events": [{"frame": 1, "click": "Canvas/Panel/Button"},
                                                    {"frame": 4, "click": "Canvas/Panel/Missing"}]})",
                                     "clicks.json");
    ASSERT_TRUE(script.has_value());
    input.PlayScript(*script);
    Time::SetTimeScale(0.0f);
    // A scripted click that finds no target shows up as a logged error, so the capture has to
    // exist before the frames run. Five frames cover both script entries, at 1 and 4.
    LogCapture log;
    world.StepFrames(5);
    // The time scale is static, not part of the fixture, so it is put back here.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no clickable UI object at 'Canvas/Panel/Missing'"), 1);

    // The object still exists at its path, but an inactive one offers no click point.
    buttonImage.gameObject().SetActive(false);
    EXPECT_FALSE(ui.ResolveClickPoint("Canvas/Panel/Button").has_value());
}

TEST_F(InputHookTest, WindowMouseEventsReachTheButton) {
    InputEvent down;
    down.type = InputEvent::Type::MouseDown;
    down.button = 0;
    down.position = {320, 130};
    input.Post(down);
    world.StepFrames(1);
    // Copying the press keeps button and position, so the release lands on the same spot and the
    // pair counts as a click.
    InputEvent up = down;
    up.type = InputEvent::Type::MouseUp;
    input.Post(up);
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
}

// Desktop mouse look: a press on the UI clicks it and leaves the cursor free; one beside it captures.
TEST_F(InputHookTest, WithDragLookOnAPressOnTheUiClicksAndOneBesideItCaptures) {
    input.SetCaptureOnDrag(true);
    // Steps a frame for each event, so the capture state can be checked right after the call.
    auto press = [&](Vector2 at, InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        e.position = at;
        input.Post(e);
        world.StepFrames(1);
    };
    press({320, 130}, InputEvent::Type::MouseDown);
    EXPECT_FALSE(Cursor::captured()) << "over the button";
    press({320, 130}, InputEvent::Type::MouseUp);
    EXPECT_EQ(clicks, 1);
    // Inside the panel but left of the button, which starts at x 300: no capture, and no click
    // either.
    press({150, 150}, InputEvent::Type::MouseDown);
    EXPECT_FALSE(Cursor::captured()) << "over the panel, which blocks raycasts too";
    press({150, 150}, InputEvent::Type::MouseUp);
    // x 600 is past the panel's right edge at 400, so nothing of the UI is hit. The release below
    // frees the cursor again.
    press({600, 500}, InputEvent::Type::MouseDown);
    EXPECT_TRUE(Cursor::captured()) << "in the view beside the UI";
    press({600, 500}, InputEvent::Type::MouseUp);
    EXPECT_FALSE(Cursor::captured());
    EXPECT_EQ(clicks, 1);
}

// Window events that all arrive before one frame (a slow frame on a phone): each press and release is judged
// where it happened, in the order it happened, not where the pointer is when the frame reads it.
struct InputWithinOneFrame : EventFixture {
    InputSystem& input = world.AddSystem<InputSystem>();

    // A covers x 100 to 200 and B x 300 to 400, both y 100 to 200, so the first two points are
    // their centres and the third misses both.
    static constexpr Vector2 kOnA{150, 150}, kOnB{350, 150}, kOff{700, 400};

    struct Step {
        InputEvent::Type type;
        Vector2 at;
        int finger = 0;
    };
    // `frame` is posted before one world step and `nextFrame` before a second, for cases that need
    // a release in a later frame.
    struct Case {
        const char* what;
        std::vector<Step> frame, nextFrame;
        std::vector<std::string> expected; // presses, releases and clicks, in order
    };

    InputWithinOneFrame() {
        Record(MakeImage("A", root, {100, 100}, {100, 100}));
        Record(MakeImage("B", root, {300, 100}, {100, 100}));
        world.StepFrames(1);
    }
    // Posts every step before the single world step, which is what puts them into the same frame.
    // An empty list still runs a frame.
    void Play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            InputEvent e;
            e.type = s.type;
            e.position = s.at;
            e.fingerId = s.finger;
            e.delta = s.at - input.mousePosition();
            input.Post(e);
        }
        world.StepFrames(1);
    }
    // Moves also make the recorders log enter, exit and drag lines; these are dropped so that a
    // case lists only what it is about.
    [[nodiscard]] std::vector<std::string> PressesAndClicks() const {
        std::vector<std::string> kept;
        for (const std::string& line : log)
            if (line.ends_with(":down") || line.ends_with(":up") || line.ends_with(":click"))
                kept.push_back(line);
        return kept;
    }
};

TEST_F(InputWithinOneFrame, EachPressAndReleaseIsJudgedWhereItHappened) {
    using T = InputEvent::Type;
    // A click needs press and release on the same object, wherever the pointer went in between.
    // The release goes to the object that was pressed: down on A and up over B gives "A:up" and
    // nothing for B. Mouse and fingers hold their presses separately, so B's can stay open while A
    // is clicked.
    const Case cases[] = {
        {"a click on A, then the pointer moves off",
         {{T::MouseMove, kOnA}, {T::MouseDown, kOnA}, {T::MouseUp, kOnA}, {T::MouseMove, kOff}},
         {},
         {"A:down", "A:up", "A:click"}},
        {"a click on A, then the pointer moves onto B",
         {{T::MouseDown, kOnA}, {T::MouseUp, kOnA}, {T::MouseMove, kOnB}},
         {},
         {"A:down", "A:up", "A:click"}},
        {"a click beside both, then the pointer moves onto A",
         {{T::MouseDown, kOff}, {T::MouseUp, kOff}, {T::MouseMove, kOnA}},
         {},
         {}},
        {"pressed on A, released on B",
         {{T::MouseDown, kOnA}, {T::MouseMove, kOnB}, {T::MouseUp, kOnB}},
         {},
         {"A:down", "A:up"}},
        {"two clicks on A",
         {{T::MouseDown, kOnA}, {T::MouseUp, kOnA}, {T::MouseDown, kOnA}, {T::MouseUp, kOnA}},
         {},
         {"A:down", "A:up", "A:click", "A:down", "A:up", "A:click"}},
        {"pressed on A and moved onto B, released back on A a frame later",
         {{T::MouseDown, kOnA}, {T::MouseMove, kOnB}},
         {{T::MouseMove, kOnA}, {T::MouseUp, kOnA}},
         {"A:down", "A:up", "A:click"}},
        {"a finger lands on A and lifts on B",
         {{T::TouchDown, kOnA, 1}, {T::TouchMove, kOnB, 1}, {T::TouchUp, kOnB, 1}},
         {},
         {"A:down", "A:up"}},
        {"one finger taps A, then B",
         {{T::TouchDown, kOnA, 1}, {T::TouchUp, kOnA, 1}, {T::TouchDown, kOnB, 1}, {T::TouchUp, kOnB, 1}},
         {},
         {"A:down", "A:up", "A:click", "B:down", "B:up", "B:click"}},
        {"a finger taps B while the mouse clicks A",
         {{T::TouchDown, kOnB, 2}, {T::MouseDown, kOnA}, {T::MouseUp, kOnA}, {T::TouchUp, kOnB, 2}},
         {},
         {"B:down", "A:down", "A:up", "A:click", "B:up", "B:click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Play(c.frame);
        Play(c.nextFrame);
        EXPECT_EQ(PressesAndClicks(), c.expected);
        // Parks the mouse away from both images, so the next case doesn't start with it hovering
        // where this one ended.
        Play({{T::MouseMove, kOff}});
    }
}

TEST_F(InputWithinOneFrame, APressWhosePointerMovesOffInItsFrameStillHoldsWhatItPressed) {
    using T = InputEvent::Type;
    // No release follows, so the press is still held when the pointer data is read.
    Play({{T::MouseDown, kOnA}, {T::MouseMove, kOff}});
    const PointerEventData* mouse = events->GetPointerData(PointerInfo::kMouseId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->pointerPress.Get() ? mouse->pointerPress->Name() : "nothing", "A");
    EXPECT_TRUE(PointIs(mouse->pressPosition, kOnA));
    EXPECT_TRUE(PointIs(mouse->position, kOff)) << "the pointer is where the frame left it";
    // The raycast belongs to the last position, (700, 400), where there is no image, while the
    // press stays with A.
    EXPECT_FALSE(mouse->pointerCurrentRaycast.isValid());
}

} // namespace
