/*
 * Checks the ad SDK's life cycle and its full-screen ads, from initialising and loading through
 * showing and closing to shutting down. Deadlines are tested by stepping the manual clock to one
 * millisecond before them and then onto them. Without a presenter a shown ad closes by itself when
 * its duration ends; with HoldingPresenter it stays open until the test closes it through the
 * handle. An ad must be loaded before it can be shown, and showing it uses it up, so each further
 * show needs a new load.
 */
#include "AdSdkFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using sdk::ads::AdFormat;
using sdk_test::AdSdkFixture;
using Entries = std::vector<std::string>;

class AdSdkTest : public AdSdkFixture {};

TEST_F(AdSdkTest, InitialisesOnceAfterItsDelayOnTheSdkThread) {
    Make();
    sdk->SetSdkKey("key");
    sdk->InitializeSdk();
    // The second call comes while the first is still pending and must not start another
    // initialisation: the log holds a single init entry even 1000 ms later.
    sdk->InitializeSdk();
    Step(99);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_FALSE(sdk->GetSdkConfiguration().IsSuccessfullyInitialized);
    Step(1);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(sdk->GetSdkConfiguration().CountryCode, "DE");
    Step(1000);
    EXPECT_EQ(log.Entries(), Entries{"init DE"});
    ExpectAllFromSdkThread();
}

TEST_F(AdSdkTest, ConsentFlagsAreKept) {
    Make();
    sdk->SetHasUserConsent(true);
    sdk->SetDoNotSell(false);
    EXPECT_TRUE(sdk->HasUserConsent());
    EXPECT_FALSE(sdk->IsDoNotSell());
    sdk->SetDoNotSell(true);
    EXPECT_TRUE(sdk->IsDoNotSell());
}

TEST_F(AdSdkTest, LoadCompletesAfterItsLatencyAndAPendingOrReadyUnitIgnoresMoreLoads) {
    Make();
    Initialize();
    sdk->LoadInterstitial("inter-1");
    // Ignored because the same unit is already loading. The third call further down is ignored
    // because the unit is ready.
    sdk->LoadInterstitial("inter-1");
    Step(199);
    EXPECT_FALSE(sdk->IsInterstitialReady("inter-1"));
    Step(1);
    EXPECT_TRUE(sdk->IsInterstitialReady("inter-1"));
    EXPECT_FALSE(sdk->IsInterstitialReady("other-unit"));
    EXPECT_FALSE(sdk->IsRewardedAdReady("inter-1")) << "readiness is per format";
    sdk->LoadInterstitial("inter-1");
    // Five load times pass, so an answer to either ignored call would have reached the log by now.
    Step(1000);
    EXPECT_EQ(log.Entries(), Entries{"inter loaded inter-1"});
    ExpectAllFromSdkThread();
}

TEST_F(AdSdkTest, LoadsFailWithoutFillOrBeforeInitialisation) {
    sdk::ads::AdsConfig config = ExactConfig();
    config.FillRate = 0;
    Make(config);
    // This load is answered as a failure before initialisation. Initialize then clears the log, so
    // the final list holds only the NoFill of the second load.
    sdk->LoadRewardedAd("r");
    Step(0);
    Initialize();
    sdk->LoadRewardedAd("r");
    Step(200);
    EXPECT_FALSE(sdk->IsRewardedAdReady("r"));
    EXPECT_EQ(log.Entries(), Entries{"rewarded load failed NoFill"});
}

TEST_F(AdSdkTest, NotInitialisedLoadIsAnsweredAsAFailure) {
    Make();
    sdk->LoadAppOpenAd("a");
    // The refusal is due at once, so no time has to pass, and callbacks arrive even though the SDK
    // was never initialised.
    Step(0);
    EXPECT_EQ(log.Entries(), Entries{"appopen load failed NotInitialized"});
}

// The same seed draws the same fills, networks and revenues; another seed differs.
TEST_F(AdSdkTest, SeedMakesFillsAndImpressionsRepeatable) {
    // Plays 24 loads on a fresh SDK and returns their outcomes as one string, so two runs can be
    // compared in a single check.
    auto run = [this](std::uint64_t seed) {
        sdk::ads::AdsConfig config = ExactConfig();
        config.FillRate = 0.5;
        config.Seed = seed;
        Make(config);
        std::string outcomes;
        sdk->Callbacks().Interstitial.OnAdLoaded.Subscribe([&](const std::string&, const sdk::ads::AdInfo& info) {
            outcomes += info.NetworkName + "/" + info.CreativeIdentifier + "/" + std::to_string(info.Revenue) + ";";
        });
        sdk->Callbacks().Interstitial.OnAdLoadFailed.Subscribe(
            [&](const std::string&, const sdk::ads::ErrorInfo&) { outcomes += "miss;"; });
        Initialize();
        for (int i = 0; i < 24; ++i) {
            sdk->LoadInterstitial("unit-" + std::to_string(i));
            // Each load is answered before the next is requested, which keeps the order of the
            // random draws the same in every run.
            Step(200);
        }
        // The handlers above hold a reference to the local string, so the SDK has to be gone
        // before the string is returned.
        sdk.reset();
        return outcomes;
    };
    std::string first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
    // At a fill rate of 0.5 a run should contain both misses and fills; without both, equal
    // strings would prove little.
    EXPECT_NE(first.find("miss;"), std::string::npos);
    EXPECT_NE(first.find("cr-"), std::string::npos);
}

// One row of the table below. It holds the complete log expected right after the show and again
// after the close, so the order of entries matters.
struct FullscreenCase {
    const char* name;
    AdFormat format;
    bool rewardSkipped;
    std::int64_t durationMs;
    Entries shown;  // right after the show
    Entries closed; // after the duration
};

class AdSdkFullscreenTest : public AdSdkFixture, public ::testing::WithParamInterface<FullscreenCase> {};

TEST_P(AdSdkFullscreenTest, ShownAdCoversTheGamePaysAndClosesByItselfAfterItsDuration) {
    const FullscreenCase& c = GetParam();
    sdk::ads::AdsConfig config = ExactConfig();
    config.RewardSkipped = c.rewardSkipped;
    Make(config);
    Initialize();
    auto load = [&] {
        switch (c.format) {
        case AdFormat::Rewarded:
            return sdk->LoadRewardedAd("u");
        case AdFormat::AppOpen:
            return sdk->LoadAppOpenAd("u");
        default:
            return sdk->LoadInterstitial("u");
        }
    };
    auto show = [&] {
        switch (c.format) {
        case AdFormat::Rewarded:
            return sdk->ShowRewardedAd("u", "spot_1.0.0.1");
        case AdFormat::AppOpen:
            return sdk->ShowAppOpenAd("u", "spot_1.0.0.1");
        default:
            return sdk->ShowInterstitial("u", "spot_1.0.0.1");
        }
    };
    load();
    Step(200);
    log.Clear();
    show();
    // Display, pause and revenue are all due at the moment of the show, so the clock need not
    // move.
    Step(0);
    EXPECT_EQ(log.Entries(), c.shown);
    ASSERT_TRUE(sdk->ShownFullscreenAd().has_value());
    EXPECT_EQ(sdk->ShownFullscreenAd()->Format, c.format);
    EXPECT_EQ(sdk->ShownFullscreenAd()->DurationMs, c.durationMs);

    log.Clear();
    // For a 1000 ms ad this stops at 999 ms with nothing logged, and the last millisecond brings
    // the whole closing sequence.
    Step(c.durationMs - 1);
    EXPECT_TRUE(log.Entries().empty()) << "closed before its duration";
    Step(1);
    EXPECT_EQ(log.Entries(), c.closed);
    EXPECT_FALSE(sdk->ShownFullscreenAd().has_value());
    ExpectAllFromSdkThread();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AdSdkFullscreenTest,
    ::testing::Values(
        FullscreenCase{"Interstitial", AdFormat::Interstitial, false, 1000,
                       {"inter displayed spot_1.0.0.1", "pause", "inter revenue"},
                       {"resume", "inter hidden"}},
        FullscreenCase{"AppOpen", AdFormat::AppOpen, false, 1000,
                       {"appopen displayed spot_1.0.0.1", "pause", "appopen revenue"},
                       {"resume", "appopen hidden"}},
        FullscreenCase{"Rewarded", AdFormat::Rewarded, false, 2000,
                       {"rewarded displayed spot_1.0.0.1", "pause", "rewarded revenue"},
                       {"rewarded reward", "resume", "rewarded hidden"}},
        FullscreenCase{"RewardSkipped", AdFormat::Rewarded, true, 2000,
                       {"rewarded displayed spot_1.0.0.1", "pause", "rewarded revenue"},
                       {"resume", "rewarded hidden"}}),
    [](const ::testing::TestParamInfo<FullscreenCase>& p) { return std::string(p.param.name); });

TEST_F(AdSdkTest, ShowFailuresAnswerDisplayFailedWithoutPausingTheGame) {
    Make();
    Initialize();
    sdk->ShowInterstitial("never-loaded", "p");
    Step(0);
    // The list has no pause entry, so the game was not interrupted for an ad that never appeared.
    EXPECT_EQ(log.Entries(), Entries{"inter display failed FullscreenAdNotReady"});

    // A second full-screen ad while one covers the game fails, and stays ready for later.
    sdk->LoadInterstitial("i");
    sdk->LoadRewardedAd("r");
    Step(200);
    log.Clear();
    sdk->ShowInterstitial("i", "p");
    Step(0);
    // No time has passed since the interstitial opened, so it still covers the game. This refusal
    // leaves the rewarded ad ready, unlike a display failure, which uses the ad up.
    sdk->ShowRewardedAd("r", "p");
    Step(0);
    EXPECT_EQ(log.Entries(), (Entries{"inter displayed p", "pause", "inter revenue",
                                      "rewarded display failed FullscreenAdAlreadyShowing"}));
    EXPECT_TRUE(sdk->IsRewardedAdReady("r"));
    EXPECT_FALSE(sdk->IsInterstitialReady("i")) << "a shown ad is spent";
}

TEST_F(AdSdkTest, ConfiguredDisplayFailureSpendsTheAd) {
    sdk::ads::AdsConfig config = ExactConfig();
    config.DisplayFailRate = 1;
    Make(config);
    Initialize();
    sdk->LoadAppOpenAd("a");
    Step(200);
    log.Clear();
    sdk->ShowAppOpenAd("a", "p");
    // Well past an ad's duration, so a late hidden or resume entry would show up in the log.
    Step(5000);
    EXPECT_EQ(log.Entries(), Entries{"appopen display failed DisplayFailed"});
    EXPECT_FALSE(sdk->IsAppOpenAdReady("a"));
}

// A window presenter: keeps the handle, lets the test close or click like a player would.
class HoldingPresenter final : public sdk::ads::IFullscreenAdPresenter {
public:
    // Runs on the SDK's thread, so the fields are written under the mutex that the test takes when
    // it reads them.
    void Show(const sdk::ads::FullscreenAdView& ad, sdk::ads::FullscreenAdHandle handle) override {
        std::lock_guard lock(mutex);
        view = ad;
        this->handle = handle;
        onSdkThread = std::this_thread::get_id();
    }
    std::mutex mutex;
    sdk::ads::FullscreenAdView view;
    sdk::ads::FullscreenAdHandle handle;
    std::thread::id onSdkThread;
};

TEST_F(AdSdkTest, PresenterShowsTheCountdownAndThePlayerClosesOrClicks) {
    Make();
    auto presenter = std::make_shared<HoldingPresenter>();
    sdk->SetFullscreenAdPresenter(presenter);
    Initialize();
    sdk->LoadRewardedAd("r");
    Step(200);
    sdk->ShowRewardedAd("r", "result_multiplier");
    Step(0);
    sdk::ads::FullscreenAdHandle handle;
    {
        std::lock_guard lock(presenter->mutex);
        EXPECT_EQ(presenter->view.Placement, "result_multiplier");
        EXPECT_EQ(presenter->view.DurationMs, 2000);
        EXPECT_EQ(presenter->onSdkThread, sdk->CallbackThreadId());
        // Copied out under the lock and used without it from here on. The copy also stays usable
        // after the SDK is gone, as the end of the test checks.
        handle = presenter->handle;
    }
    Step(1500);
    // 1500 of the 2000 ms are over. After the next step 6500 ms have passed, and the remaining
    // time stops at 0 instead of going negative.
    EXPECT_EQ(handle.RemainingMs(), 500);
    Step(5000);
    EXPECT_TRUE(handle.IsOpen()) << "a window presenter closes only when the player does";
    EXPECT_EQ(handle.RemainingMs(), 0);
    log.Clear();
    handle.Click();
    Step(0);
    // The countdown has run out by now, so closing grants the reward before the game resumes.
    handle.Close();
    Step(0);
    handle.Close(); // a second close, or a close after shut down, is harmless
    // Comes after the close and leaves no trace: the list below has a single click.
    handle.Click();
    Step(0);
    EXPECT_EQ(log.Entries(), (Entries{"rewarded clicked", "rewarded reward", "resume", "rewarded hidden"}));
    EXPECT_FALSE(handle.IsOpen());
    sdk->Shutdown();
    handle.Close();
    sdk.reset();
    handle.Close();
    // With the SDK destroyed the handle still answers, reporting no time left.
    EXPECT_EQ(handle.RemainingMs(), 0);
}

// A player who closes a rewarded ad before its countdown ran out skipped it: no reward. Other formats have
// nothing to skip. The countdown is 2000 ms for rewarded, 1000 ms for the others.
TEST_F(AdSdkTest, ClosingBeforeTheCountdownRanOutSkipsTheReward) {
    struct Case {
        AdFormat format;
        std::int64_t closeAtMs;
        Entries closed;
    };
    // The middle rewarded rows mark the boundary: at 1999 ms one millisecond remains and the
    // reward is lost, at 2000 ms none remains and it is paid.
    const Case cases[] = {
        {AdFormat::Rewarded, 0, {"resume", "rewarded hidden"}},
        {AdFormat::Rewarded, 1999, {"resume", "rewarded hidden"}},
        {AdFormat::Rewarded, 2000, {"rewarded reward", "resume", "rewarded hidden"}},
        {AdFormat::Interstitial, 500, {"resume", "inter hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sdk::ads::ToString(c.format)) + " closed at " + std::to_string(c.closeAtMs));
        Make();
        auto presenter = std::make_shared<HoldingPresenter>();
        sdk->SetFullscreenAdPresenter(presenter);
        Initialize();
        if (c.format == AdFormat::Rewarded)
            sdk->LoadRewardedAd("u");
        else
            sdk->LoadInterstitial("u");
        Step(200);
        if (c.format == AdFormat::Rewarded)
            sdk->ShowRewardedAd("u");
        else
            sdk->ShowInterstitial("u");
        // Hands the ad to the presenter before the countdown is stepped, so the handle is filled
        // in even when closeAtMs is 0.
        Step(0);
        Step(c.closeAtMs);
        log.Clear();
        {
            std::lock_guard lock(presenter->mutex);
            presenter->handle.Close();
        }
        Step(0);
        EXPECT_EQ(log.Entries(), c.closed);
        ExpectAllFromSdkThread();
        // The old SDK goes first and the log is cleared second, so nothing it still reports can
        // leak into the next case.
        sdk.reset();
        log.Clear();
    }
}

TEST_F(AdSdkTest, LatencyScaleZeroAnswersAtOnceOnTheRealClock) {
    sdk::ads::AdsConfig config = ExactConfig();
    config.LatencyScale = 0;
    // Built without Make, so neither the manual clock nor the fixture's log takes part; the atomic
    // counter is the only record.
    sdk = std::make_unique<sdk::ads::AdSdk>(config); // real time
    std::atomic<int> hidden{0};
    sdk->Callbacks().Interstitial.OnAdHidden.Subscribe(
        [&](const std::string&, const sdk::ads::AdInfo&) { hidden.fetch_add(1); });
    sdk->InitializeSdk();
    ASSERT_TRUE(sdk->WaitIdle());
    sdk->LoadInterstitial("i");
    ASSERT_TRUE(sdk->WaitIdle());
    ASSERT_TRUE(sdk->IsInterstitialReady("i"));
    sdk->ShowInterstitial("i");
    // The scale shortens the ad's duration to zero as well, so by the time the SDK is idle the ad
    // has been both shown and hidden.
    ASSERT_TRUE(sdk->WaitIdle());
    EXPECT_EQ(hidden.load(), 1);
}

TEST_F(AdSdkTest, ShutdownDropsPendingCallbacksAndIsIdempotent) {
    Make();
    Initialize();
    sdk->LoadInterstitial("i");
    sdk->Shutdown();
    // Moves the clock directly, because Step also waits for the SDK and WaitIdle returns false
    // once it is shut down. The load would have been due after 200 ms.
    clock->Advance(1000);
    sdk->LoadInterstitial("j"); // after shut down: accepted, never answered
    clock->Advance(1000);
    EXPECT_FALSE(sdk->WaitIdle(std::chrono::milliseconds(10))) << "WaitIdle reports the shut-down";
    sdk->Shutdown();
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AdSdkTest, SharedInstanceIsClearedWhenItDies) {
    Make();
    // The shared pointer does not own the SDK; the fixture does. Destroying the SDK must reset it,
    // or later callers would reach a dead object.
    sdk::ads::AdSdk::SetShared(sdk.get());
    EXPECT_EQ(sdk::ads::AdSdk::Shared(), sdk.get());
    sdk.reset();
    EXPECT_EQ(sdk::ads::AdSdk::Shared(), nullptr);
}

TEST_F(AdSdkTest, SdkKeyIsNeverLogged) {
    engine::LogCapture capture;
    Make();
    sdk->SetSdkKey("secret-sdk-key-123");
    sdk->InitializeSdk();
    Step(100);
    // The banner and the call for a missing one make the SDK do more work and log a warning,
    // giving the key further chances to appear.
    sdk->CreateBanner("b", sdk::ads::BannerPosition::BottomCenter);
    sdk->SetBannerWidth("missing", 3);
    Step(10000);
    EXPECT_FALSE(capture.Contains("secret-sdk-key-123"));
    // Shows that the capture did receive the SDK's messages; otherwise the absence of the key
    // would prove nothing.
    EXPECT_TRUE(capture.Contains("initialised"));
}

TEST_F(AdSdkTest, MissingKeyIsWarnedAbout) {
    engine::LogCapture capture;
    Make();
    // The warning is written during this call, so no step is needed. A missing key does not block
    // initialisation: the real-clock test above sets none and still loads an ad.
    sdk->InitializeSdk();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "no SDK key"), 1);
}

} // namespace
