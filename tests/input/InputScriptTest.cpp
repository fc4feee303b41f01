/*
 * Parses JSON input scripts and plays them through the input system, checking what a game would
 * then read from Input. The parse tests look at the refusal and at the error logged with it. The
 * play tests hand a parsed script to the input system and step it with Frame(), so the first
 * Frame() after Play is the script's frame 1. Expected frame numbers follow from that count and
 * from steps of 1/60 s.
 */
#include "InputFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace engine;
using input_test::InputFixture;

TEST(InputScriptParse, RefusesBadScriptsNamingTheFileTheEventAndTheField) {
    // The second field is a fragment the error must contain, not the whole message. Events are
    // counted from 0, so the misspelt key in the second event is reported as event 1.
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"([])", "\"events\" array"},
        {R"({"events": [], "speed": 2})", "unknown field \"speed\""},
        {R"({"events": [{"key": "W", "action": "down"}]})",
         "event 0: needs exactly one of \"frame\" and \"time\""},
        {R"({"events": [{"frame": 1, "time": 2, "key": "W", "action": "down"}]})",
         "exactly one of \"frame\""},
        {R"({"events": [{"frame": 0, "key": "W", "action": "down"}]})",
         "\"frame\" must be a whole number from 1"},
        {R"({"events": [{"time": -1, "key": "W", "action": "down"}]})", "\"time\""},
        {R"({"events": [{"frame": 1, "key": "W", "action": "down"}, {"frame": 2, "key": "Spce", "action": "up"}]})",
         "event 1: unknown key \"Spce\""},
        {R"({"events": [{"frame": 1, "key": "W"}]})", "needs \"action\""},
        {R"({"events": [{"frame": 1, "key": "W", "action": "tap"}]})", "unknown key action \"tap\""},
        {R"({"events": [{"frame": 1, "key": "W", "action": "down", "buton": 1}]})",
         "unknown field \"buton\""},
        {R"({"events": [{"frame": 1, "pointer": "move", "x": 3}]})", "\"x\" and \"y\" come together"},
        {R"({"events": [{"frame": 1, "pointer": "click"}]})", "needs \"x\" and \"y\""},
        {R"({"events": [{"frame": 1, "pointer": "down", "button": 7}]})", "\"button\""},
        {R"({"events": [{"frame": 1, "touch": "down", "x": 1, "y": 1}]})", "needs \"id\""},
        {R"({"events": [{"frame": 1, "touch": "down", "id": 0, "x": 1, "y": 1}]})", "needs \"id\""},
        {R"({"events": [{"frame": 1, "scroll": "up"}]})", "\"scroll\" must be"},
        {R"({"events": [{"frame": 1, "click": ""}]})", "path of a UI object"},
        {R"({"events": [{"frame": 1, "key": "W", "action": "down", "click": "A"}]})",
         "exactly one of \"key\""},
        {R"({"events": [{"frame": 1, "pointer": "down", "action": "down"}]})", "\"action\" belongs to key"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps earlier errors out of the count. The name given to
        // Parse is only a label for messages, since the script itself comes in as text.
        LogCapture log;
        EXPECT_FALSE(InputScript::Parse(c.text, "play.json")) << c.text;
        // One error per script, even where more could be said about it. Asserted before front() is
        // called, which needs an entry to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.text;
        const std::string message = log.Entries().front().message;
        EXPECT_NE(message.find("'play.json'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

TEST(InputScriptParse, AMissingFileIsAnErrorNamingIt) {
    LogCapture log;
    EXPECT_FALSE(InputScript::Load("/nonexistent/play.json"));
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/play.json"), 1);
}

class InputScriptPlay : public InputFixture {
protected:
    // Returns void because ASSERT_TRUE needs that. The assertion comes before the dereference, and
    // on failure it leaves only Play, not the calling test.
    void Play(const char* text) {
        std::optional<InputScript> script = InputScript::Parse(text, "test.json");
        ASSERT_TRUE(script);
        input.PlayScript(std::move(*script));
    }
};

TEST_F(InputScriptPlay, EventsFireAtTheirFramesAndTimesInFileOrder) {
    Play(R"({"events": [
        {"frame": 3, "key": "W", "action": "down"},
        {"time": 0.1, "key": "W", "action": "up"},
        {"frame": 2, "key": "Space", "action": "press"}
    ]})");
    std::vector<std::string> seen;
    // The order of these checks sets the order of entries within a frame: in frame 7 the W release
    // is noted before the Space press because it is tested first.
    for (int frame = 1; frame <= 10; ++frame) {
        Frame();
        if (Input::GetKeyDown(KeyCode::W))
            seen.push_back("W down " + std::to_string(frame));
        if (Input::GetKeyUp(KeyCode::W))
            seen.push_back("W up " + std::to_string(frame));
        if (Input::GetKeyDown(KeyCode::Space))
            seen.push_back("Space down " + std::to_string(frame));
        if (Input::GetKeyUp(KeyCode::Space))
            seen.push_back("Space up " + std::to_string(frame));
    }
    // 0.1 s of unscaled time has passed when frame 7 starts (6 frames of 1/60 s before it); the press, listed
    // after it, waits for it and lasts one frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"W down 3", "W up 7", "Space down 7", "Space up 8"}));
    // The press also owes a key up one frame after its key down, so the script is done only once
    // frame 8 has passed.
    EXPECT_TRUE(input.ScriptPlayer()->Finished());
}

TEST_F(InputScriptPlay, PointerEventsMoveAndPressTheMouseAndItsTouch) {
    Play(R"({"events": [
        {"frame": 1, "pointer": "down", "x": 100, "y": 200},
        {"frame": 2, "pointer": "move", "x": 130, "y": 200},
        {"frame": 3, "pointer": "up"},
        {"frame": 4, "pointer": "click", "x": 5, "y": 6, "button": 1},
        {"frame": 6, "touch": "down", "id": 2, "x": 50, "y": 50},
        {"frame": 7, "touch": "up", "id": 2},
        {"frame": 8, "scroll": [1, -2]}
    ]})");
    // Frame 1. The event names no button and gets the left one, which also acts as a touch.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Frame 2: x goes from 100 to 130, so touch and mouse axis both report 30.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 0));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 30.0f);
    // Frame 3. The up event gives no position, so the release happens where the last move left the
    // pointer, at (130, 200).
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 200));
    // Frames 4 and 5: a click is a down in its own frame and an up in the next, which is why the
    // script lists nothing for frame 5.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 6));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    // Frame 7: like the mouse, a finger lifted without a position ends where it last was.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(1, -2));
}

TEST_F(InputScriptPlay, ClicksGoThroughTheUiResolverOrFailNamingThePath) {
    Play(R"({"events": [
        {"frame": 1, "click": "Canvas/Panel/Button"},
        {"frame": 2, "click": "Canvas/Missing"},
        {"frame": 3, "click": "Canvas/Panel/Button"}
    ]})");
    {
        LogCapture log;
        // The click cannot be placed without a resolver, so it logs an error and presses nothing;
        // the script goes on to its later events.
        Frame();
        EXPECT_EQ(log.Count(LogLevel::Error, "'Canvas/Panel/Button'"), 1) << "no resolver yet";
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
    }
    // Set after the script was parsed and started, and still used by the third event: paths are
    // resolved when a click plays, not when it is read.
    input.SetClickResolver([](const std::string& path) -> std::optional<Vector2> {
        if (path == "Canvas/Panel/Button")
            return Vector2{320, 40};
        return std::nullopt;
    });
    {
        LogCapture log;
        Frame();
        EXPECT_EQ(log.Count(LogLevel::Error, "'Canvas/Missing'"), 1);
    }
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(320, 40));
    // A tap on the object, not a swing of the mouse: a game that looks around with the mouse sees none.
    EXPECT_EQ(input.mouseDelta(), Vector2::Zero());
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Mouse Y"), 0.0f);
    // The release comes one frame after the press, and only then is the script finished.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(input.ScriptPlayer()->Finished());
}

TEST_F(InputScriptPlay, TimeIsUnscaledSoAPausedGameStillGetsItsClicks) {
    Play(R"({"events": [{"time": 0.5, "key": "Return", "action": "down"}]})");
    world.TimeData().timeScale = 0.0f;
    bool pressed = false;
    // At 1/60 s a frame, 0.5 s has passed after 30 frames, so the key is due in the 31st and 40
    // leaves some room. The loop must stop at the press, because GetKeyDown is true for one frame
    // only and the next pass would overwrite the result.
    for (int i = 0; i < 40 && !pressed; ++i) {
        Frame();
        pressed = Input::GetKeyDown(KeyCode::Return);
    }
    EXPECT_TRUE(pressed);
}

// A frame that stalls for 2 s of real time is lived as the longest frame the game allows: a key held for
// half a second stays held for the rest of that half second of frames, as the game walks it.
TEST_F(InputScriptPlay, AStalledFrameAdvancesTheScriptOnlyByTheTimeTheGameLived) {
    Play(R"({"events": [
        {"frame": 1, "key": "W", "action": "down"},
        {"time": 0.5, "key": "W", "action": "up"}
    ]})");
    Frame();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::W));
    world.StepFrames(1, 2.0);
    int framesAfterTheStall = 0;
    // Tested once before any further frame, so a release inside the stalled frame would give 0.
    // The frame that shows the release is counted, and the limit of 60 ends the loop if none
    // comes.
    while (!Input::GetKeyUp(KeyCode::W) && framesAfterTheStall < 60) {
        Frame();
        ++framesAfterTheStall;
    }
    // 1/60 s and 1/3 s are lived by then; the rest of the half second takes 9 frames of 1/60 s, and the
    // release comes with the frame that starts there.
    EXPECT_EQ(framesAfterTheStall, 10);
}

TEST_F(InputScriptPlay, LoadsFromAFile) {
    const auto path = std::filesystem::temp_directory_path() / "tw_input_script_test.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(path) << R"({"events": [{"frame": 1, "key": "A", "action": "down"}]})";
    std::optional<InputScript> script = InputScript::Load(path.string());
    // Removed before the assertion so that a failed load leaves no file behind. Playing afterwards
    // also shows that the script no longer needs it.
    std::filesystem::remove(path);
    ASSERT_TRUE(script);
    input.PlayScript(std::move(*script));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

} // namespace
