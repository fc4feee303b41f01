// The results screen's CLAIM and its rewarded ad, its X, and the banner strip going and coming with it.
#include "AdLayerWindowFixture.h"

#include <chrono>

namespace {

using namespace ad_layer_window;
using window_test::Framebuffer;
using x_input::GameWindow;
using x_input::Seconds;

TEST_F(AdLayerWindow, ClaimPaysTheMultipliedRunOnlyForAWatchedAdAndTheBannerMakesWayForTheResults) {
    ASSERT_TRUE(Launch(true)) << game.Error() << game.Log();
    ASSERT_EQ(game.Width(), kWidth);
    ASSERT_EQ(game.Height(), kHeight);
    EXPECT_TRUE(WaitForScreen(BannerDrawn, Seconds(30), "ad_layer_banner")) << "the banner strip is drawn during play";
    const std::optional<int> total = WaitForResults();
    ASSERT_TRUE(total.has_value()) << game.Log();
    ASSERT_GT(*total, 0);
    // This leans on the earlier check that saw the strip: without it, a banner that was not drawn
    // at all would pass here too.
    EXPECT_TRUE(WaitForScreen([](const Framebuffer& s) { return !BannerDrawn(s); }, Seconds(10), "ad_layer_results"))
        << "the banner is hidden while the results screen is up";

    Click(kStop);
    GameWindow::Sleep(Seconds(0.5));
    Click(kClaim);
    ASSERT_TRUE(WaitForScreen(AdShowing, Seconds(15), "ad_layer_rewarded")) << "CLAIM shows a rewarded ad\n"
                                                                           << game.Log();
    Click(kAdSkip);
    ASSERT_TRUE(WaitForScreen([](const Framebuffer& s) { return !AdShowing(s); }, Seconds(10)));
    GameWindow::Sleep(Seconds(2.0)); // the skipped ad's answer comes a second later
    // The whole log so far is searched, so this has to stay ahead of the second claim, which does
    // pay.
    EXPECT_EQ(game.Log().find("Applying payout"), std::string::npos) << "a skipped ad pays nothing";

    // CLAIM is offered again; the ad reloads meanwhile, so ask until it shows.
    bool shown = false;
    // Each pass clicks and then watches for up to 3 s, so a click made before the reload is done
    // costs one pass and not the test. The 30 s limit is read between passes, so the last pass may
    // run past it.
    for (const auto until = std::chrono::steady_clock::now() + Seconds(30);
         !shown && std::chrono::steady_clock::now() < until;) {
        Click(kClaim);
        shown = WaitForScreen(AdShowing, Seconds(3));
    }
    ASSERT_TRUE(shown) << "CLAIM after a skipped ad shows another\n" << game.Log();
    GameWindow::Sleep(Seconds(2.5));
    Click(kAdClose);
    const std::optional<int> paid = WaitForPayout();
    ASSERT_TRUE(paid.has_value()) << game.Log();
    // Together these two checks ask for a whole multiple of at least two: for a run of 120, 240
    // and 360 pass, while 120 fails the first and 300 the second. The total was asserted positive
    // above, so the remainder has no zero divisor.
    EXPECT_GT(*paid, *total) << "the watched ad multiplies the payout";
    EXPECT_EQ(*paid % *total, 0);
    EXPECT_TRUE(WaitForScreen(BannerDrawn, Seconds(10))) << "the banner returns after the results close";
    // Equality with this one payout also shows that the skipped ad left nothing in the wallet.
    EXPECT_EQ(CloseAndReadWallet(), std::optional<int32_t>(*paid));
}

TEST_F(AdLayerWindow, TheResultsScreensXPaysTheRawRun) {
    ASSERT_TRUE(Launch(true)) << game.Error() << game.Log();
    const std::optional<int> total = WaitForResults();
    ASSERT_TRUE(total.has_value()) << game.Log();
    Click(kResultsClose);
    const std::optional<int> paid = WaitForPayout();
    ASSERT_TRUE(paid.has_value()) << game.Log();
    EXPECT_EQ(*paid, *total);
    EXPECT_EQ(CloseAndReadWallet(), std::optional<int32_t>(*total));
}

} // namespace
