// The tutorial as a player sees it in a real window: a fresh start shows the first task's title at the top and
// the yellow path from the character to the gentle slope's start zone; once the tutorial has been played
// through, the next launch on the same data directory shows neither. Where the panel, the title and the path
// are drawn is read from the shipped hub laid out in this process at the window's size.
#include "HubLayout.h"
#include "tests/common/XInputDriver.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Text.h"
#include "game/Save/SaveManager.h"
#include "game/Save/TutorialData.h"
#include "game/Tutorial/PathLineDrawer.h"
#include "game/Tutorial/TutorialHandler.h"
#include "game/Tutorial/TutorialTaskEntryView.h"
#include "game/Tutorial/TutorialTaskListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using window_test::Box;
using window_test::Framebuffer;
using window_test::Near;
using window_test::Rgb;
using window_test::HubLayout;
using x_input::GameWindow;
using x_input::Seconds;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The task entry's backdrop (its image colour over the sky), the title's colour, the path's yellow.
constexpr Rgb kPanel{31, 92, 158};
constexpr Rgb kTitle{255, 235, 77};
constexpr Rgb kPath{255, 235, 4};

// Where the layout says the tutorial draws: the task entry's box, the title's text and width, and the path's
// two ends on the screen (window pixels from the bottom-left).
struct Expected {
    Box entry;
    std::string title;
    float titleWidth = 0.0f;
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
};

// What a screenshot shows of the tutorial.
struct Seen {
    double panelShare = 0.0; // of the entry box in the panel's colour
    int titlePixels = 0;     // in the title's colour inside the entry box
    int titleX0 = 0, titleX1 = -1;
    int pathOnSegment = 0;   // of the path's yellow outside the entry box, within a few pixels of the segment
    int segmentTenthsHit = 0; // tenths of the segment's far 60 % (away from the character) with a path pixel
};

Seen Look(const Framebuffer& f, const Expected& e) {
    Seen seen;
    int panel = 0;
    for (int y = e.entry.y0; y < e.entry.y1; ++y)
        for (int x = e.entry.x0; x < e.entry.x1; ++x) {
            const Framebuffer::Pixel p = f.At(x, y);
            panel += Near(p, kPanel, 20) ? 1 : 0;
            if (Near(p, kTitle, 24)) {
                if (seen.titlePixels++ == 0)
                    seen.titleX0 = seen.titleX1 = x;
                seen.titleX0 = std::min(seen.titleX0, x);
                seen.titleX1 = std::max(seen.titleX1, x);
            }
        }
    seen.panelShare = e.entry.Area() > 0 ? static_cast<double>(panel) / e.entry.Area() : 0.0;

    const float dx = e.toX - e.fromX, dy = e.toY - e.fromY;
    const float length = std::sqrt(dx * dx + dy * dy);
    bool tenths[10] = {};
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const bool inEntry = x >= e.entry.x0 && x < e.entry.x1 && y >= e.entry.y0 && y < e.entry.y1;
            if (inEntry || !Near(f.At(x, y), kPath, 40))
                continue;
            const float t = ((x - e.fromX) * dx + (y - e.fromY) * dy) / (length * length);
            const float off = std::abs((x - e.fromX) * dy - (y - e.fromY) * dx) / length;
            if (t < -0.02f || t > 1.02f || off > 6.0f)
                continue;
            ++seen.pathOnSegment;
            if (t >= 0.4f)
                tenths[std::min(9, static_cast<int>(t * 10.0f))] = true;
        }
    seen.segmentTenthsHit = static_cast<int>(std::count(std::begin(tenths), std::end(tenths), true));
    return seen;
}

class TutorialWindow : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_tutorial_window_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        ASSERT_TRUE(layout.Loaded());
        ASSERT_NO_FATAL_FAILURE(ReadExpected());
    }
    void TearDown() override { fs::remove_all(dataDir); }

    void ReadExpected() {
        engine::World& world = layout.World();
        world.StepFrames(30, 1.0 / 60.0); // the path is drawn from the handler's first frame on
        auto* handler = world.FindObjectOfType<Tumblewick::Tutorial::TutorialHandler>();
        ASSERT_NE(handler, nullptr);
        const engine::Text* title = handler->_taskListView->ActiveEntry()->_titleLabel.Get();
        ASSERT_NE(title, nullptr);
        expected.title = title->text();
        expected.entry = layout.Of("HUD/TutorialPanel/TaskList/TaskEntry");
        // The text's width in the canvas's units, scaled as its box is to window pixels.
        const Box titleBox = layout.Of("HUD/TutorialPanel/TaskList/TaskEntry/Title");
        const float pixelsPerUnit =
            static_cast<float>(titleBox.x1 - titleBox.x0) / title->gameObject().GetComponent<engine::RectTransform>()->rect().width;
        expected.titleWidth = title->preferredWidth() * pixelsPerUnit;
        const engine::LineRenderer* line = handler->_pathLineDrawer->Line();
        ASSERT_EQ(line->positionCount(), 2);
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const engine::Vector3 from = camera->WorldToScreenPoint(line->GetPosition(0));
        const engine::Vector3 to = camera->WorldToScreenPoint(line->GetPosition(1));
        expected.fromX = from.x, expected.fromY = from.y, expected.toX = to.x, expected.toY = to.y;
    }

    [[nodiscard]] bool Launch(GameWindow& game) {
        return game.Launch({.binary = TW_GAME_BINARY, .screenWidth = kWidth, .screenHeight = kHeight,
                            .dataDir = dataDir}) &&
               game.WaitForLog("[GameFlow] SetFractureHandler", Seconds(60));
    }

    // Screenshots until `done` holds for one or the time runs out; the last one taken.
    static Framebuffer ShotWhen(GameWindow& game, const std::function<bool(const Framebuffer&)>& done,
                                Seconds timeout) {
        return game.WaitForScreen(done, timeout, Seconds(0.25)).value_or(game.Screenshot());
    }

    static void Quit(GameWindow& game) {
        game.Close();
        (void)game.WaitForExit(Seconds(60));
    }

    HubLayout layout{kWidth, kHeight};
    Expected expected;
    fs::path dataDir;
};

TEST_F(TutorialWindow, AFreshStartShowsTheFirstTaskAndThePathAndAFinishedTutorialShowsNeither) {
    ASSERT_EQ(expected.title, "Ride the ragdoll down the slope");
    {
        GameWindow game;
        ASSERT_TRUE(Launch(game)) << game.Error() << game.Log();
        ASSERT_EQ(game.Width(), kWidth);
        ASSERT_EQ(game.Height(), kHeight);
        const Framebuffer shot = ShotWhen(
            game,
            [&](const Framebuffer& f) {
                const Seen s = Look(f, expected);
                return s.panelShare > 0.5 && s.titlePixels > 0 && s.segmentTenthsHit >= 5;
            },
            Seconds(120));
        game.KeepScreenshot(shot, "tumblewick-tutorial-fresh");
        const Seen seen = Look(shot, expected);
        EXPECT_GT(seen.panelShare, 0.6);
        // The title, centred in the entry at its own width (another task's title has another width).
        EXPECT_GT(seen.titlePixels, 300);
        EXPECT_NEAR(seen.titleX1 - seen.titleX0 + 1, expected.titleWidth, 8.0);
        EXPECT_NEAR((seen.titleX0 + seen.titleX1) / 2.0, expected.entry.CentreX(), 6.0);
        // The yellow path along the segment from the character to the start zone, all the way from behind the
        // character's back to the zone.
        EXPECT_GT(seen.pathOnSegment, 40);
        EXPECT_GE(seen.segmentTenthsHit, 5);
        Quit(game);
    }

    // The rest of the tutorial, played headless on the same data directory.
    const std::string command = std::string(TW_GAME_BINARY) + " --headless --seed 3 --frames " +
                                std::to_string(102 * 60) + " --data-dir " + dataDir.string() + " --input-script " +
                                TW_SOURCE_DIR + "/tests/data/input/HubTutorialPlayThrough.json >" +
                                (dataDir / "playthrough.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    {
        Tumblewick::TutorialData tutorial;
        ASSERT_TRUE(engine::SaveFile::Open(dataDir)->Load(Tumblewick::SaveManager::TutorialKey, tutorial));
        ASSERT_TRUE(tutorial.TutorialComplite()) << "see " << (dataDir / "playthrough.log");
    }

    GameWindow game;
    ASSERT_TRUE(Launch(game)) << game.Error() << game.Log();
    ASSERT_TRUE(game.WaitForLog("Tutorial panel visible = False, complite = True", Seconds(60))) << game.Log();
    // Drawn once the HUD is: the money label's gold at the top left.
    const Box money = layout.Of("HudControls/Money");
    const Framebuffer shot = ShotWhen(
        game,
        [&](const Framebuffer& f) {
            for (int y = money.y0; y < money.y1; ++y)
                for (int x = money.x0; x < money.x1; ++x)
                    if (Near(f.At(x, y), {255, 204, 51}, 24))
                        return true;
            return false;
        },
        Seconds(120));
    game.KeepScreenshot(shot, "tumblewick-tutorial-finished");
    const Seen seen = Look(shot, expected);
    EXPECT_LT(seen.panelShare, 0.05);
    EXPECT_EQ(seen.titlePixels, 0);
    EXPECT_EQ(seen.segmentTenthsHit, 0);
    Quit(game);
}

} // namespace
