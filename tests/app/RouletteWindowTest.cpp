// The material roulette as a player plays it in a real window: walked into with real X key events, SPIN
// clicked where it is drawn, the strip seen moving under the pointer and then at rest on the won card, and
// the won material owned and in use in save.db. Where the panel's controls are drawn is read from the shipped
// hub laid out in this process at the window's size. Every wait watches the screen, with generous deadlines,
// so a slow machine (or the sanitizers) only makes it take longer.
#include "HubLayout.h"
#include "tests/common/XInputDriver.h"

#include "engine/storage/SaveFile.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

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
constexpr int kWallet = 1000;
constexpr int kSpinPrice = 300; // the first ragdoll's

double Share(const Framebuffer& f, const Box& box, Rgb colour, int tolerance) {
    const int n = window_test::CountNear(f, box, colour, tolerance);
    return box.Area() > 0 ? static_cast<double>(n) / box.Area() : 0.0;
}

// Pixels of the box that differ between two shots by more than a rounding step.
int Changed(const Framebuffer& a, const Framebuffer& b, const Box& box) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            n += Near(a.At(x, y), {b.At(x, y).r, b.At(x, y).g, b.At(x, y).b}, 6) ? 0 : 1;
    return n;
}

// The SPIN button's face while it can be pressed (dimmed while a spin runs), and the close button's.
constexpr Rgb kSpinFace{51, 166, 77};
constexpr Rgb kCloseFace{153, 153, 166};

// Each material's icon by the body colour of its picture (assets/materials/icons), as drawn on the card's dark
// inner face: Glass's is see-through (alpha 0.8) over that face. The ids are the roulette items' material ids.
struct Icon {
    const char* name;
    int32_t materialId;
    Rgb body;
};
constexpr std::array<Icon, 6> kIcons{{{"Glass", 1, {161, 194, 208}},
                                      {"Rubber", 2, {192, 57, 43}},
                                      {"Frog", 3, {76, 175, 80}},
                                      {"Titanium", 4, {158, 167, 173}},
                                      {"Gold", 5, {242, 194, 50}},
                                      {"Diamond", 6, {95, 211, 243}}}};

class RouletteWindow : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("tw_roulette_window_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        ASSERT_TRUE(layout.Loaded());
        spin = layout.Of("RoulettePanel/Sheet/Spin");
        viewport = layout.Of("RoulettePanel/Sheet/Viewport");
        pointer = layout.Of("RoulettePanel/Sheet/Pointer");
        close = layout.Of("RoulettePanel/Sheet/Close");
        ASSERT_GT(spin.Area(), 0);
        ASSERT_GT(close.Area(), 0);
        ASSERT_GT(viewport.Area(), 0);
        ASSERT_GT(pointer.Area(), 0);
        Tumblewick::PlayerProgressData progress;
        progress.SetWallet(kWallet);
        ASSERT_TRUE(engine::SaveFile::Open(dataDir)->Save(Tumblewick::SaveManager::PlayerKey, progress));
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Up to `timeout` for a screenshot that passes `check`; the one that passed, or an empty one.
    [[nodiscard]] Framebuffer WaitForScreen(const std::function<bool(const Framebuffer&)>& check, Seconds timeout) {
        return game.WaitForScreen(check, timeout, Seconds(0.05)).value_or(Framebuffer{});
    }
    // The roulette is up (its close button drawn) and SPIN can be pressed.
    [[nodiscard]] bool SpinUsable(const Framebuffer& shot) const {
        return Share(shot, close, kCloseFace, 10) > 0.3 && Share(shot, spin, kSpinFace, 10) > 0.3;
    }

    // The material whose icon fills most of the card under the pointer (the pointer's own columns left out);
    // null when no icon colour covers a fair part of it.
    [[nodiscard]] const Icon* IconUnderPointer(const Framebuffer& shot) const {
        const int x = pointer.CentreX(), y = viewport.CentreY();
        const Icon* best = nullptr;
        int bestCount = 0;
        for (const Icon& icon : kIcons) {
            int n = 0;
            for (int py = y - 10; py <= y + 40; ++py)
                for (int px = x - 30; px <= x + 30; ++px)
                    n += std::abs(px - x) > 6 && Near(shot.At(px, py), icon.body, 10) ? 1 : 0;
            if (n > bestCount)
                best = &icon, bestCount = n;
        }
        return bestCount >= 60 ? best : nullptr;
    }

    HubLayout layout{kWidth, kHeight};
    fs::path dataDir;
    GameWindow game;
    Box spin, close, viewport, pointer;
};

TEST_F(RouletteWindow, APlayerWalksIntoTheStandSpinsAndWinsTheMaterialTheStripStopsOn) {
    ASSERT_TRUE(game.Launch({.binary = TW_GAME_BINARY, .screenWidth = kWidth, .screenHeight = kHeight, .dataDir = dataDir}))
        << game.Error();
    ASSERT_TRUE(game.WaitForLog("[GameFlow] SetFractureHandler", Seconds(60))) << game.Log();
    GameWindow::Sleep(Seconds(1));

    // Back and left from the start into the stand, held until its trigger has opened the roulette.
    game.KeyDown("s");
    game.KeyDown("a");
    const Framebuffer opened = WaitForScreen([&](const Framebuffer& f) { return SpinUsable(f); }, Seconds(60));
    game.KeyUp("s");
    game.KeyUp("a");
    ASSERT_GT(opened.width, 0) << "the walk never opened the roulette";
    game.KeepScreenshot(opened, "tumblewick-roulette-open");
    // At rest before the spin: two shots a moment apart show the same strip.
    const Framebuffer rest = WaitForScreen(
        [&, last = Framebuffer()](const Framebuffer& f) mutable {
            const bool still = last.width > 0 && Changed(last, f, viewport) == 0;
            last = f;
            return still;
        },
        Seconds(30));
    ASSERT_GT(rest.width, 0) << "the strip never came to rest before the spin";

    // The pointer stays on SPIN: moved off in the frame of the click, the release would land elsewhere.
    game.Click(spin.CentreX(), kHeight - spin.CentreY());
    // Mid-spin (SPIN dimmed, not only pressed): the strip away from where it rested, and then on again, most
    // of it drawn anew each time.
    const Framebuffer first = WaitForScreen(
        [&](const Framebuffer& f) { return !SpinUsable(f) && Changed(rest, f, viewport) > viewport.Area() / 4; },
        Seconds(30));
    ASSERT_GT(first.width, 0) << "the click did not start a spin";
    const Framebuffer second = WaitForScreen(
        [&](const Framebuffer& f) { return !SpinUsable(f) && Changed(first, f, viewport) > viewport.Area() / 4; },
        Seconds(30));
    ASSERT_GT(second.width, 0) << "the strip did not run on while SPIN was dimmed";
    game.KeepScreenshot(first, "tumblewick-roulette-spinning-1");
    game.KeepScreenshot(second, "tumblewick-roulette-spinning-2");

    // Landed: SPIN usable again and the strip still; the won card sits under the pointer.
    const Framebuffer after = WaitForScreen(
        [&, last = Framebuffer()](const Framebuffer& f) mutable {
            const bool still = SpinUsable(f) && last.width > 0 && Changed(last, f, viewport) == 0;
            last = f;
            return still;
        },
        Seconds(60));
    ASSERT_GT(after.width, 0) << "the spin never landed";
    game.KeepScreenshot(after, "tumblewick-roulette-landed");
    const Icon* won = IconUnderPointer(after);
    ASSERT_NE(won, nullptr) << "no material's card stands under the pointer";

    game.Close();
    ASSERT_TRUE(game.WaitForExit(Seconds(30)).has_value()) << game.Log();
    const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dataDir);
    Tumblewick::PlayerProgressData saved;
    ASSERT_TRUE(file->Load(Tumblewick::SaveManager::PlayerKey, saved));
    EXPECT_EQ(saved.Wallet(), kWallet - kSpinPrice);
    ASSERT_TRUE(saved.OwnedMaterialsByRagdoll().has_value() && saved.SelectedMaterialByRagdoll().has_value());
    EXPECT_EQ(saved.SelectedMaterialByRagdoll()->at(0), won->materialId)
        << "the strip stopped on " << won->name << " but another material was put on the ragdoll";
    const std::vector<bool> owned = saved.OwnedMaterialsByRagdoll()->at(0).value_or(std::vector<bool>{});
    ASSERT_GT(owned.size(), static_cast<size_t>(won->materialId));
    EXPECT_TRUE(owned[static_cast<size_t>(won->materialId)]) << won->name << " is not owned";
}

} // namespace
