#include "EventFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine;

// The real input system feeds the event system, and its script clicks UI objects by path.
struct InputHookTest : EventFixture {
    InputSystem& input = world.AddSystem<InputSystem>();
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
    EXPECT_TRUE(PointIs(*ui.ResolveClickPoint("Canvas/Panel/Button"), {340, 140}));
    EXPECT_FALSE(ui.ResolveClickPoint("Canvas/Panel/Missing").has_value());
    EXPECT_FALSE(ui.ResolveClickPoint("Elsewhere/Panel").has_value());

    auto script = InputScript::Parse(R"({"events": [{"frame": 1, "click": "Canvas/Panel/Button"},
                                                    {"frame": 4, "click": "Canvas/Panel/Missing"}]})",
                                     "clicks.json");
    ASSERT_TRUE(script.has_value());
    input.PlayScript(*script);
    Time::SetTimeScale(0.0f);
    LogCapture log;
    world.StepFrames(5);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no clickable UI object at 'Canvas/Panel/Missing'"), 1);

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
    InputEvent up = down;
    up.type = InputEvent::Type::MouseUp;
    input.Post(up);
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
}

// Desktop mouse look: a press on the UI clicks it and leaves the cursor free; one beside it captures.
TEST_F(InputHookTest, WithDragLookOnAPressOnTheUiClicksAndOneBesideItCaptures) {
    input.SetCaptureOnDrag(true);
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
    press({150, 150}, InputEvent::Type::MouseDown);
    EXPECT_FALSE(Cursor::captured()) << "over the panel, which blocks raycasts too";
    press({150, 150}, InputEvent::Type::MouseUp);
    press({600, 500}, InputEvent::Type::MouseDown);
    EXPECT_TRUE(Cursor::captured()) << "in the view beside the UI";
    press({600, 500}, InputEvent::Type::MouseUp);
    EXPECT_FALSE(Cursor::captured());
    EXPECT_EQ(clicks, 1);
}

} // namespace
