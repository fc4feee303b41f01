#pragma once

// The game's ad layer in a real window, played with real X pointer events. A script walks the character to
// the start zone; every choice on screen is a real click.
#include "tests/common/XInputDriver.h"

#include "tests/common/StoredWallet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>

namespace ad_layer_window {

namespace fs = std::filesystem;
using window_test::Framebuffer;
using x_input::GameWindow;
using x_input::Seconds;

// The window the game opens on a 540 x 960 screen: half the HUD's 1080 x 1920 reference, so a HUD point
// (x right, y up from the centre, in reference units) is at window pixel (270 + x/2, 480 - y/2).
constexpr int kWidth = 540;
constexpr int kHeight = 960;
struct Point {
    int x, y;
};
inline constexpr Point Hud(int x, int y) { return {kWidth / 2 + x / 2, kHeight / 2 - y / 2}; }
constexpr Point kStop = Hud(0, -270);
constexpr Point kClaim = Hud(0, -420);
constexpr Point kResultsClose = Hud(440, 760);
// The windowed full-screen ad: its close button top-right, a rewarded ad's skip bottom centre (pixels).
constexpr Point kAdClose{kWidth - 76, 40};
constexpr Point kAdSkip{kWidth / 2, kHeight - 120};

inline bool Near(Framebuffer::Pixel p, int r, int g, int b, int tolerance = 24) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
// Screenshot rows count from the top, Framebuffer::At from the bottom.
inline Framebuffer::Pixel PixelAt(const Framebuffer& shot, Point p) { return shot.At(p.x, shot.height - 1 - p.y); }

// The banner strip: 320 x 50 on a 360 x 640 canvas, so 480 x 75 pixels at the bottom centre, drawn as a
// light grey card; a point on its left part, clear of its label.
inline bool BannerDrawn(const Framebuffer& shot) { return Near(PixelAt(shot, {60, kHeight - 30}), 219, 219, 209); }
// The full-screen ad: its opaque backdrop, and its close button's light face top-right (dimmed or not).
inline bool AdShowing(const Framebuffer& shot) {
    return Near(PixelAt(shot, {20, shot.height / 2}), 10, 10, 18, 8) && PixelAt(shot, {shot.width - 130, 22}).r > 50;
}
// A panel of the game's ad layer over the game: its nearly opaque backdrop of that colour, and no ad on it.
inline bool PanelShowing(const Framebuffer& shot, int r, int g, int b) {
    return !AdShowing(shot) && Near(PixelAt(shot, {20, shot.height / 2}), r, g, b, 18);
}

class AdLayerWindow : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_ad_layer_window_" + std::to_string(::getpid()) + "_" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Every ad fills; full-screen ads count down 2 s; the network is as `reachability` says.
    // `screen`: the X screen, which the window fills at the phone's shape.
    [[nodiscard]] bool Launch(bool walk, const std::string& reachability = "lan", Point screen = {kWidth, kHeight}) {
        std::vector<std::string> args;
        if (walk)
            args = {"--input-script", std::string(TW_SOURCE_DIR) + "/tests/data/input/HubGentleWalk.json"};
        return game.Launch({.binary = TW_GAME_BINARY,
                            .screenWidth = screen.x,
                            .screenHeight = screen.y,
                            .dataDir = dataDir,
                            .args = args,
                            .environment = {"TUMBLEWICK_ADS_FILL_RATE=1", "TUMBLEWICK_ADS_AD_DURATION_MS=2000",
                                            "TUMBLEWICK_ADS_REWARDED_AD_DURATION_MS=2000",
                                            "TUMBLEWICK_REACHABILITY=" + reachability}});
    }
    void Click(Point p) { game.Click(p.x, p.y); }
    // The first number `pattern` finds in the game's output once a line with `marker` came, within `timeout`.
    [[nodiscard]] std::optional<int> WaitForNumber(const std::string& marker, const std::regex& pattern,
                                                   Seconds timeout) {
        if (!game.WaitForLog(marker, timeout))
            return std::nullopt;
        std::smatch m;
        const std::string log = game.Log();
        if (!std::regex_search(log, m, pattern))
            return std::nullopt;
        return std::stoi(m[1].str());
    }
    // The run's total once the results screen is up.
    [[nodiscard]] std::optional<int> WaitForResults() {
        static const std::regex total(R"(SessionCommitted\. total=(\d+)\. Pause)");
        std::optional<int> found = WaitForNumber("Pause & show results", total, Seconds(90));
        GameWindow::Sleep(Seconds(0.5));
        return found;
    }
    // The amount the run flow applied, once it reports it.
    [[nodiscard]] std::optional<int> WaitForPayout() {
        static const std::regex payout(R"(Applying payout (-?\d+) and unpausing)");
        return WaitForNumber("Applying payout", payout, Seconds(15));
    }
    // Waits up to `timeout` of real time for a screenshot that passes `check`; the one that passed is kept
    // (TW_SCREENSHOT_DIR) under `name`.
    [[nodiscard]] bool WaitForScreen(const std::function<bool(const Framebuffer&)>& check, Seconds timeout,
                                     const std::string& name = {}) {
        const std::optional<Framebuffer> shot = game.WaitForScreen(check, timeout);
        if (shot && !name.empty())
            game.KeepScreenshot(*shot, name);
        return shot.has_value();
    }
    // Closes the game as its window's close button does and reads the wallet it saved.
    [[nodiscard]] std::optional<int32_t> CloseAndReadWallet() {
        game.Close();
        // Only that it ended: under the sanitizers the exit status also reports the system libraries' leaks.
        if (!game.WaitForExit(Seconds(20)).has_value())
            return std::nullopt;
        return test_save::StoredWallet(dataDir);
    }

    fs::path dataDir;
    GameWindow game;
};

} // namespace ad_layer_window
