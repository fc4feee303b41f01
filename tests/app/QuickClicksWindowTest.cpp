// Quick clicks in a real window with real X pointer events, each sent while the game waits for its next
// frame, so that the press, the release and the motion around them all reach the game in one frame, as they
// do when a frame is slow. A real button takes a click only when press and release land on it, wherever the
// pointer is by the time the frame reads it. Where a control lies is read from the shipped hub laid out in
// this process.
#include "HubLayout.h"
#include "TestDataDir.h"
#include "tests/common/XInputDriver.h"

#include "engine/storage/SaveFile.h"
#include "game/Save/SaveManager.h"
#include "game/Save/SettingsData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using window_test::Box;
using window_test::CountNear;
using window_test::Framebuffer;
using window_test::HubLayout;
using window_test::Rgb;
using x_input::GameWindow;
using x_input::Seconds;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Generous: under ASan on a loaded machine a frame of the game in software GL can take a second.
constexpr Seconds kDeadline{60};

class QuickClicksWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layout.Loaded()); }

    // Window pixels (top-left origin) of a point inside a box from the layout (bottom-left origin).
    void MoveTo(int x, int yFromBottom) { game.MoveMouse(x, kHeight - yFromBottom); }
    void MoveTo(const Box& box) { MoveTo(box.CentreX(), box.CentreY()); }

    // A toggle whose setting is off shows its caption struck through in red.
    [[nodiscard]] static bool ShowsOff(const Framebuffer& f, const Box& toggle) {
        return CountNear(f, toggle, Rgb{255, 77, 77}, 40) > 30;
    }

    HubLayout layout{kWidth, kHeight};
    window_test::TestDataDir dataDirectory{"tw_quick_clicks"};
    const fs::path& dataDir = dataDirectory.Path();
    GameWindow game;
};

TEST_F(QuickClicksWindow, ClicksInsideOneSlowFrameGoToWhatTheirPressAndReleaseLandedOn) {
    const Box settingsButton = layout.Of("HudControls/LobbyButtons/SettingsButton");
    const Box fx = layout.Of("SettingsPanel/Sheet/FxToggle");
    const Box music = layout.Of("SettingsPanel/Sheet/MusicToggle");
    const Box vibration = layout.Of("SettingsPanel/Sheet/VibrationToggle");
    const Box sheet = layout.Of("SettingsPanel/Sheet");
    ASSERT_GT(fx.Area(), 1000);
    ASSERT_GT(fx.x0 - sheet.x0, 40) << "no bare sheet beside the toggles";
    // The sheet beside SOUND FX: it takes presses (nothing behind it sees them) and does nothing with them.
    const int besideX = (sheet.x0 + fx.x0) / 2, besideY = fx.CentreY();

    ASSERT_TRUE(game.Launch(
        {.binary = TW_GAME_BINARY, .screenWidth = kWidth, .screenHeight = kHeight, .dataDir = dataDir}))
        << game.Error();
    ASSERT_TRUE(game.WaitForLog("[GameFlow] SetFractureHandler", kDeadline)) << game.Log();
    const Rgb toggleGrey{89, 94, 107};
    const std::optional<Framebuffer> open = [&]() -> std::optional<Framebuffer> {
        // A click as a hand makes it, frames apart, until the panel shows (the hub may still be settling).
        for (int attempt = 0; attempt < 3; ++attempt) {
            game.Click(settingsButton.CentreX(), kHeight - settingsButton.CentreY());
            if (auto shot = game.WaitForScreen(
                    [&](const Framebuffer& f) { return CountNear(f, fx, toggleGrey, 12) > fx.Area() / 3; },
                    kDeadline / 3))
                return shot;
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(open.has_value()) << "the settings panel did not open\n" << game.Log();
    game.KeepScreenshot(*open, "quick-clicks-settings");
    ASSERT_FALSE(ShowsOff(*open, fx));
    ASSERT_FALSE(ShowsOff(*open, music));
    ASSERT_FALSE(ShowsOff(*open, vibration)) << "a fresh save has every setting on";

    // Pressed on MUSIC, slid onto VIBRATION and released there: neither is clicked.
    ASSERT_TRUE(game.WithinOneFrame([&] {
        MoveTo(music);
        game.MouseDown();
        MoveTo(vibration);
        game.MouseUp();
    })) << game.Log();
    // A click on the bare sheet, then the pointer goes on onto MUSIC: MUSIC is not clicked.
    ASSERT_TRUE(game.WithinOneFrame([&] {
        MoveTo(besideX, besideY);
        game.MouseDown();
        game.MouseUp();
        MoveTo(music);
    })) << game.Log();
    // A click on SOUND FX, and the pointer is off it again before the frame reads it: SOUND FX is clicked.
    ASSERT_TRUE(game.WithinOneFrame([&] {
        MoveTo(fx);
        game.MouseDown();
        game.MouseUp();
        MoveTo(besideX, besideY);
    })) << game.Log();
    // The frames go in order: once SOUND FX shows the click, the two before it have been read.
    const std::optional<Framebuffer> fxOff =
        game.WaitForScreen([&](const Framebuffer& f) { return ShowsOff(f, fx); }, kDeadline);
    EXPECT_TRUE(fxOff.has_value()) << "the click on SOUND FX was lost: the pointer had moved off it";
    const Framebuffer after = fxOff ? *fxOff : game.Screenshot();
    game.KeepScreenshot(after, "quick-clicks-after");
    EXPECT_FALSE(ShowsOff(after, vibration))
        << "pressed on MUSIC, released on VIBRATION: VIBRATION was clicked";
    EXPECT_FALSE(ShowsOff(after, music)) << "a click on the sheet reached MUSIC, where the pointer went next";

    // Down and up inside one frame, the pointer staying put: a click.
    ASSERT_TRUE(game.WithinOneFrame([&] {
        MoveTo(music);
        game.MouseDown();
        game.MouseUp();
    })) << game.Log();
    EXPECT_TRUE(
        game.WaitForScreen([&](const Framebuffer& f) { return ShowsOff(f, music); }, kDeadline).has_value())
        << "a click whose press and release came in one frame was not seen";

    // Escape down and up inside one frame is still a press of it: the game quits.
    (void)game.WithinOneFrame([&] {
        game.KeyDown("Escape");
        game.KeyUp("Escape");
    });
    ASSERT_EQ(game.WaitForExit(kDeadline), std::optional<int>(0))
        << "a tap of Escape inside one frame was not seen\n"
        << game.Log();
    const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dataDir);
    Tumblewick::SettingsData saved;
    ASSERT_TRUE(file->Load(Tumblewick::SaveManager::SettingsKey, saved));
    EXPECT_TRUE(saved.IsFxMute());
    EXPECT_TRUE(saved.IsMusicMute());
    EXPECT_TRUE(saved.Vibration());
}

} // namespace
