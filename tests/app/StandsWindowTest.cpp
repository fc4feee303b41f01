// The shop stands as a player sees them in a real window: walked towards with real X key events and looked at
// by dragging in the view, their signs must carry legible labels in the labels' own colours.
#include "engine/storage/SaveFile.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/SaveManager.h"
#include "tests/common/XInputDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using window_test::Framebuffer;
using window_test::Near;
using window_test::Rgb;
using x_input::GameWindow;
using x_input::Seconds;

// Pixels of the label colour drawn on a sign: within a few pixels of the sign's dark face, so a HUD text or a
// bot's nickname of a similar colour over the sky or the plaza does not count.
int OnSigns(const Framebuffer& f, Rgb colour) {
    constexpr int kReach = 3;
    int n = 0;
    for (int y = kReach; y < f.height - kReach; ++y)
        for (int x = kReach; x < f.width - kReach; ++x) {
            if (!Near(f.At(x, y), colour, 24))
                continue;
            bool onSign = false;
            for (int dy = -kReach; dy <= kReach && !onSign; ++dy)
                for (int dx = -kReach; dx <= kReach && !onSign; ++dx)
                    onSign = f.At(x + dx, y + dy).Sum() < 100;
            n += onSign ? 1 : 0;
        }
    return n;
}

class StandsWindow : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_stands_window_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // A player with money for the first skull upgrade but not the next ragdoll: one green, one red button.
        Tumblewick::PlayerProgressData progress;
        progress.SetWallet(300);
        ASSERT_TRUE(engine::SaveFile::Open(dataDir)->Save(Tumblewick::SaveManager::PlayerKey, progress));
    }
    void TearDown() override { fs::remove_all(dataDir); }

    fs::path dataDir;
    GameWindow game;
};

TEST_F(StandsWindow, TheStandsSignsReadWithTheirLevelPriceAndTitle) {
    ASSERT_TRUE(game.Launch({.binary = TW_GAME_BINARY, .screenWidth = 540, .screenHeight = 960, .dataDir = dataDir}))
        << game.Error();
    ASSERT_TRUE(game.WaitForLog("[GameFlow] SetFractureHandler", Seconds(30))) << game.Log();
    GameWindow::Sleep(Seconds(1));
    // A few steps right, then a quarter turn of the view towards the bone stands (a half turn is 900 px).
    game.KeyDown("d");
    GameWindow::Sleep(Seconds(0.5));
    game.KeyUp("d");
    game.Drag(100, 650, 550, 650, 1, 30);
    GameWindow::Sleep(Seconds(1.0));
    const Framebuffer shot = game.Screenshot();
    ASSERT_GT(shot.width, 0);
    game.KeepScreenshot(shot, "tumblewick-stands");

    // The labels are unlit text in their own colours on the dark signs: gold titles, white levels ("LvL. 1")
    // and light green prices, each drawn in enough solid pixels to be read.
    struct Expected {
        const char* what;
        Rgb colour;
    };
    const Expected expected[] = {
        {"gold title letters", {255, 217, 77}},
        {"white level letters", {255, 255, 255}},
        {"green price letters", {140, 255, 140}},
    };
    for (const Expected& e : expected)
        EXPECT_GE(OnSigns(shot, e.colour), 40) << e.what;
    game.Close();
}

} // namespace
