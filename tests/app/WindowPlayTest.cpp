// A whole run played the way a player plays it: the game in a real window of a phone's, a landscape desktop's
// and a tall phone's shape, keys held for walking, the results screen's STOP and close buttons clicked where
// they are drawn, and the payout found in the save file afterwards. Screenshots of the first view, the tumble
// and the results screen go to TW_SCREENSHOT_DIR when it is set.
#include "tests/common/StoredWallet.h"
#include "tests/common/XInputDriver.h"

#include "engine/storage/SaveFile.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using window_test::Framebuffer;
using x_input::GameWindow;
using x_input::Seconds;

struct Shape {
    int screenWidth, screenHeight; // the X screen
    int width, height;             // the window, resized to it as a player would
};

// The results screen's buttons, as their images are coloured in the HUD; a button under the pointer is
// tinted a little darker, hence the tolerance.
constexpr int kTolerance = 16;
constexpr int kStop[3] = {230, 77, 77};
constexpr int kClose[3] = {153, 153, 166};
constexpr int kClaim[3] = {64, 191, 89};
// The run's JUMP button replaces the lobby's blue buttons once the puppet is let go. The slope's
// obstacles share the JUMP orange, hence both checks.
constexpr int kJump[3] = {242, 140, 38};
constexpr int kLobbyButton[3] = {51, 115, 217};

std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class WindowPlay : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_window_play_" + std::to_string(::getpid()) + "_" + Name(GetParam()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    [[nodiscard]] Framebuffer Shot(const std::string& what) {
        Framebuffer shot = game.Screenshot();
        (void)game.KeepScreenshot(shot, "window-" + Name(GetParam()) + "-" + what);
        return shot;
    }
    // Holds keys for the given seconds of real time (the game runs on the machine's clock).
    void Hold(const std::string& keys, double seconds) {
        for (size_t at = 0; at < keys.size(); ++at)
            game.KeyDown(std::string(1, keys[at]));
        GameWindow::Sleep(Seconds(seconds));
        for (size_t at = 0; at < keys.size(); ++at)
            game.KeyUp(std::string(1, keys[at]));
    }
    [[nodiscard]] static bool RunControlsShow(const Framebuffer& shot) {
        const int jump = x_input::FindColourPatch(shot, kJump[0], kJump[1], kJump[2], kTolerance).count;
        const int lobby =
            x_input::FindColourPatch(shot, kLobbyButton[0], kLobbyButton[1], kLobbyButton[2], kTolerance).count;
        return jump > 3000 && lobby < 200;
    }
    // Walks backwards as a player does until the run's controls show, so slow frames cannot stop short.
    [[nodiscard]] bool BackUntilTheRunStarts(Seconds timeout) {
        game.KeyDown("s");
        const bool started = game.WaitForScreen(RunControlsShow, timeout).has_value();
        game.KeyUp("s");
        if (!started)
            (void)Shot("never-let-go");
        return started;
    }
    [[nodiscard]] std::optional<int32_t> StoredWallet() const { return test_save::StoredWallet(dataDir); }

    fs::path dataDir;
    GameWindow game;
};

TEST_P(WindowPlay, ARunPlayedWithKeysAndClicksPaysIntoTheSaveFile) {
    const Shape shape = GetParam();
    ASSERT_TRUE(game.Launch({.binary = TW_GAME_BINARY,
                             .screenWidth = shape.screenWidth,
                             .screenHeight = shape.screenHeight,
                             .dataDir = dataDir}))
        << game.Error();
    if (game.Width() != shape.width || game.Height() != shape.height) {
        ASSERT_TRUE(game.Resize(shape.width, shape.height));
    }
    ASSERT_TRUE(game.WaitForLog("[GameFlow] SetFractureHandler", Seconds(30))) << game.Log();
    GameWindow::Sleep(Seconds(1.5));
    const Framebuffer first = Shot("first-view");
    ASSERT_EQ(first.width, shape.width);
    ASSERT_EQ(first.height, shape.height);
    ASSERT_FALSE(RunControlsShow(first)) << "the run's controls show in the lobby";

    // Up the gentle slope's walkway, over to the middle of the top, then back towards the lip until the
    // puppet drops over it. The climb needs about 12 s; the top's rail stops the character, so holding longer
    // only leaves room for slow frames (under ASan a stalled frame loses game time).
    Hold("wa", 4.0);
    Hold("w", 16.0);
    Hold("d", 0.85);
    ASSERT_TRUE(BackUntilTheRunStarts(Seconds(12))) << "the puppet was never let go";
    GameWindow::Sleep(Seconds(1.0));
    (void)Shot("tumble");

    ASSERT_TRUE(game.WaitForLog("[GameFlow] SessionCommitted", Seconds(120))) << game.Log();
    GameWindow::Sleep(Seconds(1.5));
    const Framebuffer results = Shot("results");
    const x_input::ColourPatch stop = x_input::FindColourPatch(results, kStop[0], kStop[1], kStop[2], kTolerance);
    const x_input::ColourPatch close = x_input::FindColourPatch(results, kClose[0], kClose[1], kClose[2], kTolerance);
    ASSERT_GT(stop.count, 100) << "no STOP button drawn";
    ASSERT_GT(close.count, 100) << "no close button drawn";
    for (const x_input::ColourPatch& button : {stop, close}) {
        EXPECT_GE(button.x0, 0);
        EXPECT_GE(button.y0, 0);
        EXPECT_LT(button.x1, shape.width);
        EXPECT_LT(button.y1, shape.height);
    }

    game.Click(stop.CentreX(), stop.CentreY());
    GameWindow::Sleep(Seconds(0.5));
    const Framebuffer stopped = Shot("results-stopped");
    EXPECT_LT(x_input::FindColourPatch(stopped, kStop[0], kStop[1], kStop[2], kTolerance).count, 10) << "STOP did not take the click";
    EXPECT_GT(x_input::FindColourPatch(stopped, kClaim[0], kClaim[1], kClaim[2], kTolerance).count, 100) << "the claim button shows";

    const size_t before = game.Log().size();
    game.Click(close.CentreX(), close.CentreY());
    ASSERT_TRUE(game.WaitForLog("[GameFlow] Confirm results clicked.", Seconds(10), before)) << game.Log();
    std::smatch paid;
    const std::string log = game.Log();
    ASSERT_TRUE(std::regex_search(log, paid, std::regex(R"(Applying payout (\d+) and unpausing)")));
    // A run may pay nothing (the puppet can roll clear of everything that breaks bones, about one release in
    // ten from the lip); what must hold is that the save file holds what the results screen paid.
    const int32_t payout = std::stoi(paid[1].str());

    GameWindow::Sleep(Seconds(0.5));
    game.Close();
    ASSERT_EQ(game.WaitForExit(Seconds(20)), std::optional<int>(0)) << game.Log();
    EXPECT_EQ(StoredWallet().value_or(0), payout) << "the payout is in save.db";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowPlay,
                         testing::Values(Shape{540, 960, 540, 960}, Shape{1280, 720, 1280, 720},
                                         Shape{720, 1280, 720, 1280}),
                         [](const testing::TestParamInfo<Shape>& param) { return Name(param.param); });

} // namespace
