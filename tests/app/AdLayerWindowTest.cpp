// The ad break and the offline warning over the game, after the first cooldown.
#include "AdLayerWindowFixture.h"

namespace {

using namespace ad_layer_window;
using window_test::Framebuffer;
using x_input::GameWindow;
using x_input::Seconds;

// Both wait out the first cooldown (90 s of game time, and the services' first interstitial cooldown), in a
// small window so that the software renderer's minute and a half costs the machine little.
constexpr Point kSmallScreen{270, 480};

TEST_F(AdLayerWindow, AnAdBreakCountsDownOverTheGameThenShowsTheInterstitial) {
    ASSERT_TRUE(Launch(false, "lan", kSmallScreen)) << game.Error() << game.Log();
    GameWindow::Sleep(Seconds(85));
    const auto breakPanel = [](const Framebuffer& s) { return PanelShowing(s, 8, 8, 20); };
    ASSERT_TRUE(WaitForScreen(breakPanel, Seconds(30), "ad_layer_break")) << game.Log();
    ASSERT_TRUE(WaitForScreen(AdShowing, Seconds(15))) << "the break ends in the interstitial\n" << game.Log();
    GameWindow::Sleep(Seconds(2.5));
    Click({game.Width() - 76, 40});
    EXPECT_TRUE(WaitForScreen([&](const Framebuffer& s) { return !AdShowing(s) && !breakPanel(s); }, Seconds(10)))
        << "the break is over once the ad closes";
}

TEST_F(AdLayerWindow, OfflineTheWarningComesInsteadOfABreakAndGoesByItself) {
    ASSERT_TRUE(Launch(false, "none", kSmallScreen)) << game.Error() << game.Log();
    GameWindow::Sleep(Seconds(85));
    const auto warning = [](const Framebuffer& s) { return PanelShowing(s, 29, 8, 8); };
    ASSERT_TRUE(WaitForScreen(warning, Seconds(30), "ad_layer_offline")) << game.Log();
    EXPECT_TRUE(WaitForScreen([&](const Framebuffer& s) { return !warning(s); }, Seconds(15)))
        << "the warning closes after its countdown";
}

} // namespace
