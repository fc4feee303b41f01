#include "ProviderFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "services/Ads/Provider/AdUnit.h"
#include "services/Ads/Provider/Banner.h"
#include "services/Ads/Provider/Rewarded.h"

#include <cmath>

namespace {

using namespace Quorval::Master;
using services_tests::ProviderTest;
using Strings = std::vector<std::string>;

// Expected placements are built from the running application's version instead of a fixed text, so
// a version change does not break the comparisons.
const std::string VERSION = engine::Application::Version();

// Initialize has been called but the SDK clock has not moved, so the SDK is still down. A show
// request must still be answered, otherwise the game would wait for an ad that cannot come.
TEST_F(ProviderTest, BeforeTheSdkIsUpRequestsAreRefusedInsideTheCall) {
    provider->Initialize(UnitSettings());
    provider->ShowInterstitial(Answer("inter"), "AdBreakPanel");
    provider->ShowRewarded(Answer("reward"), "result_multiplier");
    provider->ShowAppOpen([this] { Note("appopen done"); }, "int_appopen");
    bool loaded = false;
    provider->LoadAd(AdType::Interstitial, [&loaded] { loaded = true; });
    // No frame has run since the requests, so these notes prove that the answers came from inside
    // the show calls and not from a queue.
    EXPECT_EQ(Notes(), (Strings{"inter false", "reward false", "appopen done"})) << "no started notice either";
    EXPECT_FALSE(provider->IsAdReady(AdType::Interstitial));

    // Unlike the refused shows, a hide is answered through the queue, hence the frame before its
    // note is checked.
    provider->HideBanner();
    Frames(1);
    EXPECT_EQ(Notes().back(), "banner hidden") << "a hide is answered on the next drain even without a banner";
    // Long enough for the SDK to come up and for a remembered load to finish its wait. The early
    // request is dropped, not kept for later, so a caller has to ask again.
    Step(1000);
    Frames(90);
    EXPECT_FALSE(loaded) << "a load asked before the SDK was up never answers";
}

// Start-up has two halves: the SDK becomes ready on its own side, and the provider follows when a
// frame drains the notice. Consent and the do-not-sell choice are checked after that frame, and
// the extra frames show that the notice does not repeat.
TEST_F(ProviderTest, TheInitialisedNoticeComesOnALaterFrameOnceAndSetsConsent) {
    AdsSettings settings = UnitSettings();
    settings.AppLovin.DoNotSell = true;
    provider->Initialize(settings);
    SdkMs(100);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_FALSE(provider->IsInitialized()) << "handed over, not run on the SDK's thread";
    Frames(1);
    EXPECT_TRUE(provider->IsInitialized());
    EXPECT_TRUE(sdk->HasUserConsent());
    EXPECT_TRUE(sdk->IsDoNotSell());
    EXPECT_TRUE(provider->Unit(AdType::Interstitial)->IsInitialized());
    Frames(5);
    EXPECT_EQ(Notes(), (Strings{"initialized"}));
    EXPECT_FALSE(offMainThread);
}

// Follows one interstitial from request to close. The order matters to callers: the started notice
// comes inside the show call, then the revenue, then the answer, and the completed notice last.
TEST_F(ProviderTest, AClosedInterstitialAnswersTrueThenCompletesAndTheNextIsAlreadyLoading) {
    Start();
    Fill(AdType::Interstitial);
    std::string sdkPlacement;
    // The handler runs on the SDK's side, so the placement is written and later read under the
    // mutex.
    sdk->Callbacks().Interstitial.OnAdDisplayed.Subscribe(
        [this, &sdkPlacement](const std::string&, const sdk::ads::AdInfo& info) {
            std::lock_guard lock(mutex);
            sdkPlacement = info.Placement;
        });
    provider->ShowInterstitial(Answer("inter"), "AdBreakPanel");
    EXPECT_EQ(Notes(), (Strings{"started Interstitial AdBreakPanel"}));
    // A step of zero leaves the clock alone but still lets the SDK do what is due and runs a frame
    // to deliver it.
    Step(0); // displayed and paid
    // SdkMs is used without a frame to keep the close in the queue, where its size can be checked
    // before a drain empties it.
    SdkMs(1000);
    EXPECT_EQ(provider->Unit(AdType::Interstitial)->CallbacksQueue().Size(), 1u) << "the close queues one action";
    // Still no frame since the close, yet the next ad is ready. The reload must therefore be asked
    // for from the close callback itself and not from the queued action, so a stalled game does
    // not delay it.
    SdkMs(200);
    EXPECT_TRUE(provider->IsAdReady(AdType::Interstitial)) << "the next ad was asked for at the close";
    Frames(1);
    EXPECT_EQ(Notes(), (Strings{"started Interstitial AdBreakPanel", "revenue Interstitial Interstitial AdBreakPanel",
                                "inter true", "completed Interstitial AdBreakPanel"}));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(sdkPlacement, "AdBreakPanel_" + VERSION);
    }
    EXPECT_FALSE(offMainThread);
}

// A display failure uses up the pending request. The close that follows must not answer the same
// caller again or report the placement as completed.
TEST_F(ProviderTest, ADisplayFailureAnswersFalseReportsTheErrorAndALaterCloseFindsNothing) {
    sdk::ads::AdsConfig config = ExactConfig();
    config.DisplayFailRate = 1;
    MakeSdk(config);
    Start();
    Fill(AdType::Interstitial);
    std::string error;
    provider->Unit(AdType::Interstitial)->OnError.Add([&error](AdType, const std::string&, const std::string& m) {
        error = m;
    });
    provider->ShowInterstitial(Answer("inter"), "AdBreakPanel");
    Step(0);
    EXPECT_EQ(Notes(), (Strings{"started Interstitial AdBreakPanel", "inter false"}));
    // The message joins three parts with fixed runs of spaces, so a change in spacing alone fails
    // this comparison.
    EXPECT_EQ(error, "The ad failed to display     The network could not render the creative    DisplayFailed");
    // A stray close after the failure has nothing left to answer.
    std::thread([this] { sdk->Callbacks().Interstitial.OnAdHidden.Raise("inter", sdk::ads::AdInfo{}); }).join();
    // Zero right after the join shows that the stray close was dropped on arrival, not queued and
    // ignored later.
    EXPECT_EQ(provider->Unit(AdType::Interstitial)->CallbacksQueue().Size(), 0u);
    Frames(2);
    EXPECT_EQ(Notes().size(), 2u);
}

// An app-open request has one callback without a result, so a failure completes it just as a close
// does. Whichever comes first takes the request. Here the completed notice precedes the caller's
// callback, the reverse of the interstitial order.
TEST_F(ProviderTest, AnAppOpenThatFailsAndThenClosesCompletesOnce) {
    sdk::ads::AdsConfig config = ExactConfig();
    config.DisplayFailRate = 1;
    MakeSdk(config);
    Start();
    Fill(AdType::AppOpen);
    provider->ShowAppOpen([this] { Note("appopen done"); }, "int_appopen");
    Step(0);
    std::thread([this] { sdk->Callbacks().AppOpen.OnAdHidden.Raise("appopen", sdk::ads::AdInfo{}); }).join();
    Frames(2);
    EXPECT_EQ(Notes(), (Strings{"started AppOpen int_appopen", "completed AppOpen int_appopen", "appopen done"}));
}

TEST_F(ProviderTest, AGrantedRewardAnswersTrueOnceAndCompletesOnce) {
    Start();
    Fill(AdType::Rewarded);
    provider->ShowRewarded(Answer("reward"), "result_multiplier");
    Step(0);
    Step(2000);
    // A second reward callback for the same ad pays nothing more.
    std::thread([this] {
        sdk->Callbacks().Rewarded.OnAdReceivedReward.Raise("reward", sdk::ads::Reward{}, sdk::ads::AdInfo{});
    }).join();
    Frames(1);
    // 120 frames of 0.05 s make 6 s, well past the one-second wait that follows a close without a
    // reward. A false answer still pending after the payment would show up here.
    Frames(120, 0.05);
    EXPECT_EQ(Notes(), (Strings{"started Rewarded result_multiplier", "revenue Rewarded Rewarded result_multiplier",
                                "reward true", "completed Rewarded result_multiplier"}));
}

// The SDK may report a reward after the close, so an unrewarded close is not answered at once but
// opens a one-second wait. With the time scale at zero, the test also shows that this wait runs on
// real time: 0.5 s leaves it open, and 0.5 + 0.6 = 1.1 s ends it.
TEST_F(ProviderTest, ARewardedAdClosedWithoutItsRewardAnswersFalseOneSecondLaterAndIgnoresALateReward) {
    sdk::ads::AdsConfig config = ExactConfig();
    config.RewardSkipped = true;
    MakeSdk(config);
    Start();
    Fill(AdType::Rewarded);
    engine::Time::SetTimeScale(0.0f);
    provider->ShowRewarded(Answer("reward"), "afk_refill");
    Step(0);
    Step(2000); // closed: the close action runs on this frame and starts the wait
    Frames(1, 0.5);
    EXPECT_EQ(Notes().back(), "revenue Rewarded Rewarded afk_refill") << "half a second: no answer yet";
    Frames(1, 0.6);
    EXPECT_EQ(Notes(), (Strings{"started Rewarded afk_refill", "revenue Rewarded Rewarded afk_refill", "reward false",
                                "closed unrewarded afk_refill"}));
    std::thread([this] {
        sdk->Callbacks().Rewarded.OnAdReceivedReward.Raise("reward", sdk::ads::Reward{}, sdk::ads::AdInfo{});
    }).join();
    Frames(3);
    EXPECT_EQ(Notes().size(), 4u) << "a reward after the answer is ignored";
    // The time scale is global engine state, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

// The impression of every rewarded showing, as the SDK reports it.
class RewardedShowings : public ProviderTest {
protected:
    // The subscription has to come after MakeSdk, because it belongs to the SDK object that is
    // current at that moment. Each entry in the list identifies one showing, which lets a test
    // raise a reward for an earlier one.
    RewardedShowings() {
        sdk::ads::AdsConfig config = ExactConfig();
        config.RewardSkipped = true;
        MakeSdk(config);
        Start();
        sdk->Callbacks().Rewarded.OnAdDisplayed.Subscribe([this](const std::string&, const sdk::ads::AdInfo& info) {
            std::lock_guard lock(mutex);
            displayed.push_back(info);
        });
    }
    // A reward the SDK reports for the showing of that impression, from its own thread.
    void LateReward(size_t showing) {
        // The impression is copied under the lock and raised after it is released, so handlers
        // that take the same mutex can run. A showing that was not recorded fails the assertion
        // and leaves this helper without raising anything.
        sdk::ads::AdInfo info;
        {
            std::lock_guard lock(mutex);
            ASSERT_LT(showing, displayed.size());
            info = displayed[showing];
        }
        std::thread([this, info] { sdk->Callbacks().Rewarded.OnAdReceivedReward.Raise("reward", sdk::ads::Reward{}, info); })
            .join();
    }
    std::vector<sdk::ads::AdInfo> displayed;
};

// The reward arrives 0.5 s into the one-second wait. The last frame adds 1.0 s and passes the old
// deadline, which proves that the reward cancelled the pending false answer.
TEST_F(RewardedShowings, ARewardJustAfterTheCloseStillCounts) {
    Fill(AdType::Rewarded);
    provider->ShowRewarded(Answer("reward"), "result_multiplier");
    Step(0);
    Step(2000);
    Frames(1, 0.5);
    LateReward(0);
    Frames(1);
    Frames(1, 1.0);
    const Strings notes = Notes();
    EXPECT_EQ(Strings(notes.end() - 2, notes.end()), (Strings{"reward true", "completed Rewarded result_multiplier"}));
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "reward false"), 0);
}

// A skipped ad's reward reported after its false answer, while the next rewarded ad is on screen: it belongs
// to the first showing, so it pays neither request and does not complete the second.
TEST_F(RewardedShowings, ALateRewardOfAnEarlierAdNeverPaysTheAdOnScreen) {
    Fill(AdType::Rewarded);
    provider->ShowRewarded(Answer("first"), "result_multiplier");
    Step(0);
    Step(2000);
    // 1.1 s passes the one-second wait, so the first request is answered and closed before the
    // second ad is shown.
    Frames(1, 1.1);
    ASSERT_EQ(Notes().back(), "closed unrewarded result_multiplier");
    Fill(AdType::Rewarded);
    ClearNotes();
    provider->ShowRewarded(Answer("second"), "afk_refill");
    Step(0); // the second ad is on screen
    // Carries the first showing's impression while the second request is pending. Matching by ad
    // unit alone would pay the second caller, since both showings use the same unit.
    LateReward(0);
    Frames(3);
    EXPECT_EQ(Notes(), (Strings{"started Rewarded afk_refill", "revenue Rewarded Rewarded afk_refill"}));
    LateReward(1); // its own reward still pays it
    Frames(1);
    EXPECT_EQ(Notes().back(), "completed Rewarded afk_refill");
    EXPECT_EQ(Notes()[Notes().size() - 2], "second true");
}

// Calls the unit directly, past the provider, so no started or completed notices appear. The first
// show takes the one loaded ad, and its revenue is reported. The second then fails, and that
// failure answers both requests, so the close a second later has nobody left to answer.
TEST_F(ProviderTest, TwoShowsBeforeTheOutcomeAreAnsweredTogetherInRequestOrder) {
    Start();
    Fill(AdType::Interstitial);
    AppLovinAds::AdUnit* unit = provider->Unit(AdType::Interstitial);
    unit->Show([this] { Note("first shown"); }, [this] { Note("first failed"); }, "a");
    unit->Show([this] { Note("second shown"); }, [this] { Note("second failed"); }, "b");
    Step(0); // the second SDK show finds no ad ready: its failure answers both pending requests
    Step(1000);
    EXPECT_EQ(Notes(), (Strings{"revenue Interstitial Interstitial a", "first failed", "second failed"}));
}

// Readiness in the SDK and completion for the caller are separate. The ad is ready after 200 ms of
// SDK time, but the callbacks wait on the scaled game clock.
TEST_F(ProviderTest, ALoadCompletesOnTheFrameAfterOneSecondOfGameTimeAndStandsStillWhilePaused) {
    Start();
    int completions = 0;
    engine::Time::SetTimeScale(0.0f);
    provider->LoadAd(AdType::Interstitial, [&completions] { ++completions; });
    provider->LoadAd(AdType::Interstitial, [&completions] { ++completions; });
    SdkMs(200);
    ASSERT_TRUE(provider->IsAdReady(AdType::Interstitial));
    Frames(120);
    EXPECT_EQ(completions, 0) << "game time stands still";
    engine::Time::SetTimeScale(1.0f);
    // Three frames of 0.25 s give 0.75 s, short of the second. The fourth reaches 1.0 s and the
    // fifth delivers both callbacks.
    Frames(3, 0.25);
    EXPECT_EQ(completions, 0);
    Frames(1, 0.25);
    EXPECT_EQ(completions, 0) << "the test found it ready; the completion comes on the next frame";
    Frames(1, 0.25);
    EXPECT_EQ(completions, 2) << "the second request joined the first one's wait";
}

// Retries run on real time, unlike load completions, so a paused game still recovers from a failed
// load.
TEST_F(ProviderTest, AFailedLoadIsRetriedFiveSecondsOfRealTimeLaterEveryTimeAlsoWhilePaused) {
    sdk::ads::AdsConfig config = ExactConfig();
    config.FillRate = 0;
    MakeSdk(config);
    Start();
    int failures = 0;
    sdk->Callbacks().Interstitial.OnAdLoadFailed.Subscribe(
        [this, &failures](const std::string&, const sdk::ads::ErrorInfo&) {
            std::lock_guard lock(mutex);
            ++failures;
        });
    engine::Time::SetTimeScale(0.0f);
    provider->Unit(AdType::Interstitial)->Load();
    // Reads the counter under the mutex because the SDK's side increments it.
    auto failed = [this, &failures] {
        std::lock_guard lock(mutex);
        return failures;
    };
    // Each round holds one full retry cycle. After the failure, 4.9 s pass and the SDK gets 200 ms
    // in which an early retry would fail and raise the count. The next 0.2 s brings the wait to
    // 5.1 s and starts the retry, which fails in the first step of the following round. Three
    // rounds show that the delay does not grow.
    for (int round = 1; round <= 3; ++round) {
        Step(200); // the load fails; its retry waits from this frame
        EXPECT_EQ(failed(), round);
        Frames(1, 4.9);
        SdkMs(200);
        EXPECT_EQ(failed(), round) << "no retry before 5 s";
        Frames(1, 0.2);
    }
    engine::Time::SetTimeScale(1.0f);
}

// The restriction comes after Initialize but before the SDK is up, so ids must be chosen when the
// units start, not when the settings are handed over. The unrestricted ids must stay untouched.
TEST_F(ProviderTest, AnAgeRestrictionSetBeforeTheSdkIsUpPicksTheRestrictedIds) {
    provider->Initialize(UnitSettings());
    provider->SetAgeRestriction(true);
    Step(100);
    provider->Unit(AdType::Interstitial)->Load();
    SdkMs(200);
    EXPECT_TRUE(sdk->IsInterstitialReady("inter-age"));
    EXPECT_FALSE(sdk->IsInterstitialReady("inter"));
    EXPECT_TRUE(sdk->GetBannerState("banner-age").has_value());
    EXPECT_FALSE(sdk->GetBannerState("banner").has_value());
}

TEST_F(ProviderTest, BannersAreConfiguredOnCreationAndShownWithTheVersionedPlacement) {
    struct Case {
        bool adaptive;
        bool extraParameter;
    };
    // The two cases are opposites. A fixed banner gets the extra parameter and the configured
    // width of 468. An adaptive one gets neither and keeps a width of 320, although 468 is set.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        MakeSdk(ExactConfig());
        provider = std::make_unique<AppLovinAds>();
        // A newly made provider has no subscribers, so the banner notice is hooked up again for
        // each case.
        provider->OnBannerState().Add([this](bool shown) { Note(shown ? "banner shown" : "banner hidden"); });
        AdsSettings settings = UnitSettings();
        settings.AppLovin.AdaptiveBanner = c.adaptive;
        settings.AppLovin.BannerWidth = 468;
        settings.AppLovin.DisableBannerAutoRefresh = true;
        settings.AppLovin.BannerBackgroundColor = {0, 0, 1, 1};
        Start(settings);
        std::optional<sdk::ads::BannerState> state = sdk->GetBannerState("banner");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->ExtraParameters.count("adaptive_banner") == 1, c.extraParameter);
        EXPECT_FLOAT_EQ(state->Width, c.adaptive ? 320.0f : 468.0f);
        EXPECT_EQ(state->BackgroundColor, (sdk::ads::BannerColor{0, 0, 1, 1}));
        EXPECT_FALSE(state->AutoRefresh);

        provider->ShowBanner("menu");
        EXPECT_TRUE(Notes().empty()) << "not loaded yet: nothing happens";
        Step(200);
        ASSERT_TRUE(provider->IsAdReady(AdType::Banner));
        provider->ShowBanner("menu");
        // The show has been sent, but its notice waits in the queue until the next frame.
        EXPECT_TRUE(Notes().empty());
        Frames(1);
        EXPECT_EQ(Notes(), (Strings{"banner shown"}));
        EXPECT_EQ(sdk->GetBannerState("banner")->Placement, "menu_" + VERSION);
        EXPECT_TRUE(sdk->GetBannerState("banner")->Shown);
        // The next case starts by expecting no notes, so this case's banner notice must be gone.
        ClearNotes();
    }
}

// The two conversions have to undo each other, so that the game gets back the placement it asked
// with. An empty placement stays empty instead of turning into a bare version suffix.
TEST_F(ProviderTest, PlacementsReachTheSdkWithTheVersionOnlyWhenAskedAndNeverWhenEmpty) {
    struct Case {
        bool addVersion;
        std::string placement;
        std::string atSdk;
    };
    for (const Case& c : {Case{true, "result_multiplier", "result_multiplier_" + VERSION}, Case{true, "", ""},
                          Case{false, "result_multiplier", "result_multiplier"}}) {
        AdsSettings settings = UnitSettings();
        settings.AppLovin.AddVersionToPlacement = c.addVersion;
        AppLovinAds p;
        // The SDK clock is not moved here, so the conversions work from the settings alone.
        p.Initialize(settings);
        EXPECT_EQ(p.GetPlacementForAd(c.placement), c.atSdk);
        EXPECT_EQ(p.GetPlacementForCallback(c.atSdk), c.placement);
    }
}

// Revenue is raised without any ad being shown, and from one thread, so the order of arrival is
// known exactly.
TEST_F(ProviderTest, RevenueReachesTheMainThreadInCallbackOrderAndUnitOrderWithNaNAsZero) {
    Start();
    std::vector<std::string> amounts;
    provider->OnAdRevenue().Add([&amounts](AdType, const AdRevenueData& d) { amounts.push_back(d.AdRevenue().ToString()); });
    std::thread([this] {
        auto info = [](const char* placement, double revenue) {
            sdk::ads::AdInfo i;
            i.Placement = placement;
            i.Revenue = revenue;
            i.NetworkName = "Net";
            return i;
        };
        sdk::ads::AdSdkCallbacks& cb = sdk->Callbacks();
        // Raised in the order app-open, banner, rewarded, interstitial, but delivered in the
        // reverse order of kinds because each unit's queue is drained in turn. The two
        // interstitial payments keep their own order.
        cb.AppOpen.OnAdRevenuePaid.Raise("appopen", info("int_appopen_1.2.3.4", 0.001));
        cb.Banner.OnAdRevenuePaid.Raise("banner", info("", 0.002));
        cb.Rewarded.OnAdRevenuePaid.Raise("reward", info("x_1.2.3.4.5", std::nan("")));
        cb.Interstitial.OnAdRevenuePaid.Raise("inter", info("a_1.2.3.4_5.6.7.8", 0.003));
        cb.Interstitial.OnAdRevenuePaid.Raise("inter", info("result_multiplier_1.2.3", 0.004));
    }).join();
    engine::LogCapture capture;
    Frames(1);
    EXPECT_EQ(Notes(), (Strings{"revenue Interstitial Interstitial a", "revenue Interstitial Interstitial result_multiplier_1.2.3",
                                "revenue Rewarded Rewarded x.5", "revenue Banner Banner ",
                                "revenue AppOpen AppOpen int_appopen"}));
    EXPECT_EQ(amounts, (Strings{"0.003", "0.004", "0", "0.002", "0.001"}));
    EXPECT_FALSE(offMainThread);
}

TEST_F(ProviderTest, KindsWithoutAnIdAreNeverInitialised) {
    AdsSettings settings = UnitSettings();
    settings.AppLovin.BannerId = {};
    // An age-restricted id alone does not make the kind available while no age restriction is set.
    settings.AppLovin.RewardedId = {"", "reward-age", "", ""};
    Start(settings);
    EXPECT_FALSE(provider->HasAdUnit(AdType::Banner));
    EXPECT_FALSE(provider->Unit(AdType::Banner)->IsInitialized());
    EXPECT_FALSE(sdk->GetBannerState("").has_value());
    EXPECT_FALSE(provider->HasAdUnit(AdType::Rewarded));
    EXPECT_TRUE(provider->HasAdUnit(AdType::Interstitial));
    EXPECT_FALSE(provider->IsAdReady(AdType::Banner));
}

TEST_F(ProviderTest, WithoutAPublishedSdkTheProviderStaysOffWithAnError) {
    // Must come before Initialize, which looks for the published SDK and logs the error once.
    sdk::ads::AdSdk::SetShared(nullptr);
    engine::LogCapture capture;
    provider->Initialize(UnitSettings());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "No ad SDK"), 1);
    Frames(5);
    EXPECT_FALSE(provider->IsInitialized());
    // Even with no SDK at all, a show request is answered with false, so the caller can carry on.
    provider->ShowInterstitial(Answer("inter"), "AdBreakPanel");
    EXPECT_EQ(Notes(), (Strings{"inter false"}));
}

} // namespace
