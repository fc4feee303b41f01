// The HUD drawn by the GL renderer in a real window over the shipped hub: the lobby after two played runs
// (wallet and lobby buttons) and the ragdoll phase while the puppet tumbles (respawn and jump instead).
#include "tests/common/GlWindowFixture.h"
#include "tests/scenarios/HubRun.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

using namespace engine;
using window_test::Framebuffer;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Half-open pixel box: x0 and y0 are inside, x1 and y1 are the first ones outside, which is how
// the loops in Inked walk it. Area clamps each side at zero, so a box turned inside out by the
// rounding in BoxOf counts as empty.
struct Box {
    int x0, y0, x1, y1;
    [[nodiscard]] int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

[[nodiscard]] Box BoxOf(const GameObject& go) {
    // The cast needs an object laid out by a RectTransform. Corners 0 and 2 are opposite ones,
    // taken as the low and the high end.
    const std::array<Vector3, 4> c = static_cast<const RectTransform&>(go.transform()).GetWorldCorners();
    // Rounded inwards so that pixels only partly covered at the edge stay out: a span from 10.4 to
    // 50.7 becomes 11 to 50, 39 pixels wide.
    return {static_cast<int>(std::ceil(c[0].x)), static_cast<int>(std::ceil(c[0].y)), static_cast<int>(std::floor(c[2].x)),
            static_cast<int>(std::floor(c[2].y))};
}

// Pixels within 30 of the colour in every channel.
[[nodiscard]] int Inked(const Framebuffer& f, const Box& box, Color colour) {
    // Channels go from 0..1 to 0..255 by rounding, so 0.5 becomes 128. Alpha takes no part in the
    // match.
    const int r = static_cast<int>(std::lround(colour.r * 255)), g = static_cast<int>(std::lround(colour.g * 255)),
              b = static_cast<int>(std::lround(colour.b * 255));
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const Framebuffer::Pixel p = f.At(x, y);
            // The worst channel decides: against a red of 128, a pixel with red 158 can still
            // count and one with 159 cannot.
            n += std::max({std::abs(p.r - r), std::abs(p.g - g), std::abs(p.b - b)}) <= 30 ? 1 : 0;
        }
    return n;
}

class HubHudScreenshot : public window_test::GlWindowFixture {
protected:
    HubHudScreenshot() : GlWindowFixture(kWidth, kHeight) {}

    void SetUpWorld() override {
        // Must come before LoadScene, which reads the hub from the assets folder chosen here.
        scenario_tests::UseShippedAssets();
        (void)UISystem::Of(*world);
        ASSERT_TRUE(SceneManager::LoadScene("Hub"));
        ASSERT_EQ(log.Count(LogLevel::Error), 0);
    }
    // Paths start below HudControls, without its name. The path must exist, as the result is a
    // reference.
    [[nodiscard]] GameObject& Hud(const std::string& path) const {
        Transform* t = world->Find("HudControls")->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // A run played with the camera off (nothing drawn on the way): into the gentle start zone, down the slope,
    // the results taken, back at the plaza.
    [[nodiscard]] bool PlayRun() {
        // The order matters: results can only follow once the walk has released the puppet, so a
        // failed walk ends the run here.
        if (!scenario_tests::WalkPuppetIntoGentleStartZone(*world) || !scenario_tests::PlayUntilResults(*world))
            return false;
        // Closing the results does not end the ragdoll at once; the loop below steps until the
        // respawn has happened, for 600 frames at most.
        scenario_tests::HubResultsScreen(*world)->_closeButton->Press();
        auto* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
        for (int frame = 0; frame < 10 * 60 && actor->ActiveRagdoll(); ++frame)
            world->StepFrames(1, scenario_tests::kHubFrame);
        return !actor->ActiveRagdoll();
    }

    engine::LogCapture log;
    scenario_tests::ScratchSave save;
};

// Takes one picture in each phase and measures the same buttons in both. What must be drawn in one
// picture has to be nearly absent in the other, so a HUD that shows everything all the time fails.
TEST_F(HubHudScreenshot, TheLobbyAfterTwoRunsShowsTheWalletAndTheTumbleShowsTheRagdollButtons) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->SetEnabled(false);
    world->StepFrames(30, scenario_tests::kHubFrame); // the roster hangs the puppet at the first frame
    ASSERT_TRUE(PlayRun());
    ASSERT_TRUE(PlayRun());
    camera->SetEnabled(true);
    // These frames run with the camera on again, so the picture holds the HUD as it stands after
    // both runs.
    StepFrames(5);
    Framebuffer lobby;
    ASSERT_TRUE(Screenshot("tumblewick-hud-lobby.png", lobby));

    const int32_t wallet = Tumblewick::SaveManager::Instance()->PlayerData->Wallet();
    // With an empty wallet the text check below would also pass if no payout had ever arrived.
    ASSERT_GT(wallet, 0);
    const Text* money = Hud("Money").GetComponent<Text>();
    EXPECT_EQ(money->text(), "$ " + std::to_string(wallet));
    const Box moneyBox = BoxOf(money->gameObject());
    EXPECT_GT(Inked(lobby, moneyBox, money->color()), 40) << "the wallet is not drawn";
    // Together with the lower bound this brackets the ink: in a box of 2000 pixels, 41 to 999
    // pass, while a solid rectangle in the text colour would not.
    EXPECT_LT(Inked(lobby, moneyBox, money->color()), moneyBox.Area() / 2) << "the wallet is a block, not text";
    const std::array<const char*, 3> lobbyButtons{"LobbyButtons/RagdollsButton", "LobbyButtons/MaterialsButton",
                                                  "LobbyButtons/SettingsButton"};
    for (const char* path : lobbyButtons) {
        const GameObject& button = Hud(path);
        // More than half, not all, because whatever is drawn on top of the button hides part of
        // its colour.
        EXPECT_GT(Inked(lobby, BoxOf(button), button.GetComponent<Image>()->color()), BoxOf(button).Area() / 2) << path;
    }
    const GameObject& respawn = Hud("RagdollButtons/RespawnButton");
    const GameObject& jump = Hud("RagdollButtons/JumpButton/Fill");
    const Color jumpColour = jump.GetComponent<Image>()->color();
    // A tenth is tolerated because the scene behind the hidden button may happen to have pixels of
    // a similar colour.
    EXPECT_LT(Inked(lobby, BoxOf(jump), jumpColour), BoxOf(jump).Area() / 10) << "the jump button shows in the lobby";

    camera->SetEnabled(false);
    ASSERT_TRUE(scenario_tests::WalkPuppetIntoGentleStartZone(*world));
    camera->SetEnabled(true);
    // Only a few frames, so that the picture is taken while the puppet is still tumbling.
    StepFrames(3);
    Framebuffer tumble;
    ASSERT_TRUE(Screenshot("tumblewick-hud-tumble.png", tumble));
    EXPECT_GT(Inked(tumble, BoxOf(jump), jumpColour), BoxOf(jump).Area() / 2) << "no jump button while tumbling";
    EXPECT_GT(Inked(tumble, BoxOf(respawn), respawn.GetComponent<Image>()->color()), BoxOf(respawn).Area() / 2)
        << "no respawn button while tumbling";
    for (const char* path : lobbyButtons) {
        const GameObject& button = Hud(path);
        // A looser limit than the jump button's tenth, yet well below the half that a drawn button
        // must exceed.
        EXPECT_LT(Inked(tumble, BoxOf(button), button.GetComponent<Image>()->color()), BoxOf(button).Area() / 4)
            << path << " still shows while tumbling";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
