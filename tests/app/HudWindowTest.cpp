// The HUD and its panels played in a real window with real X pointer events: the wallet and the lobby
// buttons as drawn, the ragdoll panel's cards with their pictures, buying the next ragdoll, the material
// panel's owned and locked cards, a settings toggle and the developer menu. Where a control lies is read from the shipped hub laid out in this process
// at the window's size, so the test clicks where the player sees the control.
#include "HubLayout.h"
#include "TestDataDir.h"
#include "tests/common/XInputDriver.h"

#include "engine/storage/SaveFile.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/SaveManager.h"
#include "game/Save/SettingsData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using window_test::Box;
using window_test::CountIn;
using window_test::CountNear;
using window_test::Framebuffer;
using window_test::HubLayout;
using window_test::Rgb;
using x_input::GameWindow;
using x_input::Seconds;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The colours of a shipped text picture ("ragdolls/pictures/Tiny.pic"), but for its dark ones.
[[nodiscard]] std::vector<Rgb> PictureColours(const std::string& asset) {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/assets/" + asset);
    const nlohmann::json picture = nlohmann::json::parse(in);
    std::vector<Rgb> colours;
    for (const auto& [key, value] : picture.at("palette").items()) {
        const std::string hex = value.get<std::string>();
        if (hex.size() == 9 && hex.substr(7) == "00")
            continue; // see-through
        const Rgb c{std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
                    std::stoi(hex.substr(5, 2), nullptr, 16)};
        if (c.r + c.g + c.b >= 150) // near-black keys look like any dark backdrop
            colours.push_back(c);
    }
    return colours;
}

// Share of the box whose pixels are one of the picture's colours.
[[nodiscard]] double PictureShare(const Framebuffer& f, const Box& box, const std::vector<Rgb>& colours) {
    const int hits = CountIn(f, box, [&](Framebuffer::Pixel p) {
        return std::any_of(colours.begin(), colours.end(), [&](Rgb c) { return window_test::Near(p, c, 10); });
    });
    return box.Area() > 0 ? static_cast<double>(hits) / box.Area() : 0.0;
}

class HudWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layout.Loaded()); }

    void SeedWallet(int32_t wallet) {
        const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dataDir);
        Tumblewick::PlayerProgressData data;
        data.SetWallet(wallet);
        ASSERT_TRUE(file->Save(Tumblewick::SaveManager::PlayerKey, data));
    }
    [[nodiscard]] bool Launch() {
        return game.Launch({.binary = TW_GAME_BINARY, .screenWidth = kWidth, .screenHeight = kHeight, .dataDir = dataDir}) &&
               game.WaitForLog("[GameFlow] SetFractureHandler", Seconds(30)) && (GameWindow::Sleep(Seconds(1)), true);
    }
    // A real click at the centre of the control, then time for the game to draw the result.
    void ClickOn(const Box& box) {
        game.Click(box.CentreX(), kHeight - box.CentreY());
        GameWindow::Sleep(Seconds(0.6));
    }
    [[nodiscard]] Framebuffer Shot(const std::string& name) {
        Framebuffer shot = game.Screenshot();
        game.KeepScreenshot(shot, name);
        return shot;
    }

    HubLayout layout{kWidth, kHeight};
    window_test::TestDataDir dataDirectory{"tw_hud_window"};
    const fs::path& dataDir = dataDirectory.Path();
    GameWindow game;
};

TEST_F(HudWindow, APlayerBuysTheNextRagdollBrowsesTheMaterialsMutesTheEffectsAndUsesTheDeveloperMenu) {
    SeedWallet(600);
    const Box money = layout.Of("HudControls/Money");
    const Box ragdollsButton = layout.Of("HudControls/LobbyButtons/RagdollsButton");
    const Box materialsButton = layout.Of("HudControls/LobbyButtons/MaterialsButton");
    const Box settingsButton = layout.Of("HudControls/LobbyButtons/SettingsButton");
    const char* ragdolls[] = {"Puppet", "Tiny", "Lanky", "Chunky", "Heavy", "Giant"};
    std::vector<Box> icons, names;
    for (const char* r : ragdolls) {
        icons.push_back(layout.Of(std::string("RagdollPanel/Sheet/Grid/Card_") + r + "/Icon"));
        names.push_back(layout.Of(std::string("RagdollPanel/Sheet/Grid/Card_") + r + "/Name"));
    }
    const Box tinyBuy = layout.Of("RagdollPanel/Sheet/Grid/Card_Tiny/Buy");
    const Box tinyFrame = layout.Of("RagdollPanel/Sheet/Grid/Card_Tiny/Frame/Top");
    const Box ragdollClose = layout.Of("RagdollPanel/Sheet/Close");
    const Box defaultIcon = layout.Of("MaterialPanel/Sheet/Grid/Card_0/Icon");
    const Box frogCard = layout.Of("MaterialPanel/Sheet/Grid/Card_3");
    const Box materialClose = layout.Of("MaterialPanel/Sheet/Close");
    const Box fxToggle = layout.Of("SettingsPanel/Sheet/FxToggle");
    const Box developerButton = layout.Of("SettingsPanel/Sheet/DeveloperButton");
    const Box slider = layout.Of("SettingsPanel/Sheet/Sensitivity");
    const Box settingsClose = layout.Of("SettingsPanel/Sheet/Close");
    const Box getMoney = layout.Of("DeveloperPanel/Sheet/GetMoney");
    const Box developerClose = layout.Of("DeveloperPanel/Sheet/Close");
    ASSERT_GT(tinyBuy.Area(), 100);
    ASSERT_GT(defaultIcon.Area(), 100);

    ASSERT_TRUE(Launch()) << game.Error() << game.Log();
    const Rgb gold{255, 204, 51}, blue{51, 115, 217}, white{255, 255, 255};
    const Framebuffer lobby = Shot("hud-lobby");
    EXPECT_GT(CountNear(lobby, money, gold, 40), 40) << "no wallet drawn";
    for (const Box& button : {ragdollsButton, materialsButton})
        EXPECT_GT(CountNear(lobby, button, blue, 20), button.Area() / 2);
    EXPECT_GT(settingsButton.Area(), 0);

    ClickOn(ragdollsButton);
    const Framebuffer panel = Shot("hud-ragdoll-panel");
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(ragdolls[i]);
        const double share = PictureShare(panel, icons[i], PictureColours(std::string("ragdolls/pictures/") + ragdolls[i] + ".pic"));
        // Locked cards are dimmed by their lock mask; the two the player can reach show their picture as drawn.
        if (i < 2) {
            EXPECT_GT(share, 0.5) << "the card's picture is not drawn";
        }
        EXPECT_GT(CountIn(panel, names[i], [&](auto p) { return p.Sum() > 260; }), 15) << "no name drawn";
    }
    EXPECT_EQ(CountNear(panel, tinyFrame, gold, 30), 0);

    ClickOn(tinyBuy);
    const Framebuffer bought = Shot("hud-ragdoll-bought");
    EXPECT_GT(CountNear(bought, tinyFrame, gold, 30), tinyFrame.Area() / 2)
        << "the bought ragdoll is not marked selected";
    ClickOn(ragdollClose);

    ClickOn(materialsButton);
    const Framebuffer materials = Shot("hud-material-panel");
    EXPECT_GT(PictureShare(materials, defaultIcon, PictureColours("materials/icons/Default.pic")), 0.5)
        << "the owned material's icon is not drawn";
    EXPECT_LT(PictureShare(materials, frogCard, PictureColours("materials/icons/Frog.pic")), 0.05)
        << "a locked material shows undimmed";
    EXPECT_GT(CountNear(materials, frogCard, white, 30), 15) << "no LOCKED mark";
    ClickOn(materialClose);
    const Framebuffer closed = Shot("hud-lobby-again");
    EXPECT_GT(CountNear(closed, ragdollsButton, blue, 20), ragdollsButton.Area() / 2)
        << "the panel did not close";

    // The settings: the effects toggle strikes its caption through in red, the slider dragged to its end sets
    // the highest look sensitivity; the developer menu behind them adds money.
    const Rgb red{255, 77, 77};
    ClickOn(settingsButton);
    EXPECT_EQ(CountNear(Shot("hud-settings"), fxToggle, red, 40), 0);
    ClickOn(fxToggle);
    EXPECT_GT(CountNear(Shot("hud-settings-fx-off"), fxToggle, red, 40), 30)
        << "the muted effects show no struck-through caption";
    const int sliderY = kHeight - slider.CentreY();
    game.Drag(slider.x0 + (slider.x1 - slider.x0) * 2 / 5, sliderY, slider.x1 + 20, sliderY);
    GameWindow::Sleep(Seconds(0.4));
    ClickOn(developerButton);
    ClickOn(getMoney);
    ClickOn(developerClose);
    ClickOn(settingsClose);

    game.Close();
    ASSERT_EQ(game.WaitForExit(Seconds(20)), std::optional<int>(0)) << game.Log();
    const std::unique_ptr<engine::SaveFile> file = engine::SaveFile::Open(dataDir);
    Tumblewick::PlayerProgressData saved;
    ASSERT_TRUE(file->Load(Tumblewick::SaveManager::PlayerKey, saved));
    EXPECT_EQ(saved.PlayerLevel(), 1);
    EXPECT_EQ(saved.CurrentRagdollIndex(), 1);
    EXPECT_EQ(saved.Wallet(), 100 + 10000);
    Tumblewick::SettingsData settings;
    ASSERT_TRUE(file->Load(Tumblewick::SaveManager::SettingsKey, settings));
    EXPECT_TRUE(settings.IsFxMute());
    EXPECT_FLOAT_EQ(settings.LookSensivity(), 0.5f) << "dragging the slider to its end sets the highest sensitivity";
}

} // namespace
