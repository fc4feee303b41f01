// The game in a real window, driven by real X pointer and key events: where the window opens, looking by
// dragging, and the ways out.
#include "tests/common/XInputDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using x_input::GameWindow;
using x_input::Seconds;

// Share of pixels whose red differs by more than a little: 0 for the same view, large for a turned one. Only
// the top `rows` share of the picture counts when given (the plaza below has bots walking through it).
double Changed(const window_test::Framebuffer& a, const window_test::Framebuffer& b, double rows = 1.0) {
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return 1.0;
    const size_t counted = static_cast<size_t>(a.width) * static_cast<size_t>(a.height * rows);
    size_t changed = 0;
    for (size_t i = 0; i < counted * 4; i += 4) // top row first
        changed += std::abs(a.rgba[i] - b.rgba[i]) > 30 ? 1 : 0;
    return static_cast<double>(changed) / static_cast<double>(counted);
}

class WindowInput : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_window_input_" + std::to_string(::getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    [[nodiscard]] bool Launch(int screenWidth, int screenHeight) {
        if (!game.Launch({.binary = TW_GAME_BINARY,
                          .screenWidth = screenWidth,
                          .screenHeight = screenHeight,
                          .dataDir = dataDir}))
            return false;
        // The hub is loaded and has drawn a few frames.
        return game.WaitForLog("[GameFlow] SetFractureHandler", Seconds(30)) && (GameWindow::Sleep(Seconds(1)), true);
    }

    fs::path dataDir;
    GameWindow game;
};

TEST_F(WindowInput, TheWindowFitsTheScreenAtThePhonesUprightShape) {
    struct Screen {
        int width, height, windowWidth, windowHeight;
    };
    for (Screen s : {Screen{1280, 720, 405, 720}, Screen{540, 960, 540, 960}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        GameWindow window;
        ASSERT_TRUE(window.Launch({.binary = TW_GAME_BINARY,
                                   .screenWidth = s.width,
                                   .screenHeight = s.height,
                                   .dataDir = dataDir,
                                   .args = {"--frames", "600"}}))
            << window.Error();
        EXPECT_EQ(window.Width(), s.windowWidth);
        EXPECT_EQ(window.Height(), s.windowHeight);
        EXPECT_GE(window.X(), 0);
        EXPECT_GE(window.Y(), 0) << "not above the top of the screen";
        EXPECT_LE(window.X() + window.Width(), s.width);
        EXPECT_LE(window.Y() + window.Height(), s.height);
    }
}

TEST_F(WindowInput, DraggingInTheViewLooksAndEscapeLetsGoOfTheCursorBeforeItQuits) {
    ASSERT_TRUE(Launch(540, 960)) << game.Error() << game.Log();
    const window_test::Framebuffer first = game.Screenshot();
    ASSERT_GT(first.width, 0);

    game.Drag(270, 600, 470, 600, 1);
    GameWindow::Sleep(Seconds(0.3));
    const double turned = Changed(first, game.Screenshot());
    EXPECT_GT(turned, 0.1) << "a left drag in the view turns it";

    game.Drag(270, 600, 70, 600, 3);
    GameWindow::Sleep(Seconds(0.3));
    // The hanging puppet may still sway a little; bots walk through the plaza below.
    EXPECT_LT(Changed(first, game.Screenshot(), 0.4), turned / 10) << "the same drag back with the right button undoes it";

    // Escape while a drag holds the cursor only lets go of it.
    game.MoveMouse(270, 600);
    game.MouseDown(3);
    GameWindow::Sleep(Seconds(0.2));
    game.Tap("Escape");
    EXPECT_FALSE(game.WaitForExit(Seconds(1)).has_value()) << "the game still runs";
    game.MouseUp(3);
    GameWindow::Sleep(Seconds(0.2));
    game.Tap("Escape");
    EXPECT_EQ(game.WaitForExit(Seconds(10)), std::optional<int>(0)) << "with nothing captured Escape quits";
}

TEST_F(WindowInput, ClosingTheWindowQuits) {
    ASSERT_TRUE(Launch(540, 960)) << game.Error() << game.Log();
    game.Close();
    EXPECT_EQ(game.WaitForExit(Seconds(10)), std::optional<int>(0)) << game.Log();
}

} // namespace
