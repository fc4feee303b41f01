/*
 * Drives the SDK's banner calls and checks both the callbacks they cause and the state kept for
 * each banner. All tests but the last run on the fixture's manual clock, so their steps land on
 * exact load and refresh times, and Step(0) delivers what is already due. Log lists are compared
 * whole, so an extra callback fails a test just as a missing one does. The last test builds its
 * own SDK on the real clock and can only check bounds.
 */
#include "AdSdkFixture.h"
#include "ScopedEnv.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using sdk::ads::BannerPosition;
using sdk_test::AdSdkFixture;
using Entries = std::vector<std::string>;

class AdSdkBannerTest : public AdSdkFixture {};

TEST_F(AdSdkBannerTest, KeepsItsOptionsLoadsByItselfAndPaysOncePerShownCreative) {
    Make();
    Initialize();
    sdk->CreateBanner("b", BannerPosition::TopCenter);
    sdk->SetBannerExtraParameter("b", "adaptive_banner", "false");
    sdk->SetBannerWidth("b", 320);
    sdk->SetBannerBackgroundColor("b", {0, 0, 1, 1});
    sdk->SetBannerPlacement("b", "home");
    // The load still needs its 200 ms, so loaded comes first in the log and the revenue entry
    // carries the placement set above.
    sdk->ShowBanner("b"); // before it has loaded: it pays once it does
    Step(200);
    EXPECT_EQ(log.Entries(), (Entries{"banner loaded", "banner revenue home"}));

    std::optional<sdk::ads::BannerState> state = sdk->GetBannerState("b");
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->Position, BannerPosition::TopCenter);
    EXPECT_EQ(state->ExtraParameters.at("adaptive_banner"), "false");
    EXPECT_EQ(state->Width, 320);
    EXPECT_EQ(state->BackgroundColor, (sdk::ads::BannerColor{0, 0, 1, 1}));
    EXPECT_TRUE(state->Shown);
    EXPECT_TRUE(state->Loaded);

    log.Clear();
    sdk->HideBanner("b");
    // Revenue belongs to the creative and not to the call that shows it, so hiding and showing
    // again without a new load stays silent.
    sdk->ShowBanner("b");
    Step(0);
    EXPECT_TRUE(log.Entries().empty()) << "the same creative shown again pays nothing";
    ExpectAllFromSdkThread();
}

TEST_F(AdSdkBannerTest, RefreshesUntilAutoRefreshStopsAndAHiddenBannerDoesNotPay) {
    Make();
    Initialize();
    sdk->CreateBanner("b", BannerPosition::BottomCenter);
    Step(200);
    EXPECT_EQ(log.Entries(), Entries{"banner loaded"});
    // The first load ended at 200 ms, so this reaches 5200 ms, and the second load ends at 5400
    // ms.
    Step(5000);  // refresh starts
    Step(200);   // and loads, hidden: no revenue
    sdk->ShowBanner("b");
    Step(0);
    // Two creatives loaded but only the second was ever visible, hence one revenue entry. No
    // placement was set, so nothing follows the last space.
    EXPECT_EQ(log.Entries(), (Entries{"banner loaded", "banner loaded", "banner revenue "}));
    sdk->StopBannerAutoRefresh("b");
    // Long enough for three more refreshes of 5000 ms plus 200 ms loading, yet the count stays at
    // 2.
    Step(20000);
    EXPECT_EQ(sdk->GetBannerState("b")->Loads, 2);
}

TEST_F(AdSdkBannerTest, FailedRefreshKeepsTheBannerLoaded) {
    sdk::ads::AdsConfig config = ExactConfig();
    // With no fill the first load fails at 200 ms and the retry ends at 5400 ms. Loads reaches 2
    // although neither succeeded, so it counts attempts.
    config.FillRate = 0;
    Make(config);
    Initialize();
    sdk->CreateBanner("b", BannerPosition::BottomCenter);
    Step(200);
    EXPECT_EQ(log.Entries(), Entries{"banner load failed"});
    EXPECT_FALSE(sdk->GetBannerState("b")->Loaded);
    Step(5200);
    EXPECT_EQ(sdk->GetBannerState("b")->Loads, 2) << "a failed load is retried by the refresh";
}

TEST_F(AdSdkBannerTest, TapIsClickedExpandedThenCollapsed) {
    Make();
    Initialize();
    sdk->CreateBanner("b", BannerPosition::BottomCenter);
    sdk->ClickBanner("b"); // not loaded, not shown: nothing to tap
    Step(200);
    sdk->ShowBanner("b");
    Step(0);
    log.Clear();
    sdk->ClickBanner("b");
    // The collapse is due 1000 ms after the tap: 999 ms show only the click and the expansion, and
    // one more brings the collapse.
    Step(999);
    EXPECT_EQ(log.Entries(), (Entries{"banner clicked", "banner expanded"}));
    Step(1);
    EXPECT_EQ(log.Entries().back(), "banner collapsed");
}

TEST_F(AdSdkBannerTest, CallsWithoutABannerAreReportedAndIgnored) {
    // Capturing starts before the SDK exists, so the warning for the early call below is counted
    // too.
    engine::LogCapture capture;
    Make();
    sdk->CreateBanner("early", BannerPosition::BottomCenter);
    Initialize();
    sdk->SetBannerWidth("early", 10);
    sdk->HideBanner("never");
    sdk->CreateBanner("b", BannerPosition::BottomCenter);
    sdk->CreateBanner("b", BannerPosition::TopLeft);
    // The second CreateBanner only warned, so one destroy leaves no banner under this id. Its load
    // was still pending, and the 1000 ms step gives it ample time to show up if it were not
    // dropped.
    sdk->DestroyBanner("b");
    Step(1000);
    EXPECT_FALSE(sdk->GetBannerState("early").has_value());
    EXPECT_FALSE(sdk->GetBannerState("b").has_value());
    EXPECT_TRUE(log.Entries().empty()) << "a destroyed banner's load is dropped";
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "before the SDK is initialised"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "SetBannerWidth: no banner"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "HideBanner: no banner"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "already has a banner"), 1);
}

// With every latency scaled away, a shown banner on the real clock still refreshes at most once a second: its
// revenue callbacks stay countable instead of piling up in a hot loop.
TEST_F(AdSdkBannerTest, AShownBannerPaysAtMostOncePerSecondWithLatenciesScaledToZero) {
    sdk_test::ScopedEnv scale("TUMBLEWICK_ADS_LATENCY_SCALE", "0");
    sdk_test::ScopedEnv fill("TUMBLEWICK_ADS_FILL_RATE", "1");
    // The variables must be set before FromEnvironment reads them. Make is bypassed, so the
    // fixture's log records nothing here.
    sdk = std::make_unique<sdk::ads::AdSdk>(sdk::ads::AdsConfig::FromEnvironment()); // real time
    // Atomic because the SDK's thread adds while the test thread reads.
    std::atomic<int> revenues{0};
    sdk->Callbacks().Banner.OnAdRevenuePaid.Subscribe(
        [&](const std::string&, const sdk::ads::AdInfo&) { revenues.fetch_add(1); });
    sdk->InitializeSdk();
    ASSERT_TRUE(sdk->WaitIdle());
    ASSERT_TRUE(sdk->IsInitialized());

    const auto start = std::chrono::steady_clock::now();
    sdk->CreateBanner("b", BannerPosition::BottomCenter);
    sdk->ShowBanner("b");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int paid = revenues.load();
    // Taken after the count is read, so a slow machine can only loosen the bound. With a 1000 ms
    // interval, 300 ms allow 1 + 0 payments and 1200 ms allow 1 + 1.
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Stops the callbacks while the local counter they refer to is still alive.
    sdk->Shutdown();
    EXPECT_GE(paid, 1) << "the first creative pays at once";
    EXPECT_LE(paid, 1 + elapsedMs / sdk::ads::AdsConfig::MinRepeatIntervalMs) << "after " << elapsedMs << " ms";
    EXPECT_LE(sdk->GetBannerState("b")->Loads, 1 + elapsedMs / sdk::ads::AdsConfig::MinRepeatIntervalMs);
}

} // namespace
