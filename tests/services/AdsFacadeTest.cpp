/*
 * Tests the ad facade's rules on cooldowns, pauses, no-ads reasons, fallbacks and preloading
 * against a provider that records calls as text instead of showing ads. A test sets what is ready,
 * calls the facade, then plays the ad's end itself through plainAnswer, boolAnswer or the
 * provider's events. Time moves in stepped frames, so cooldowns can be checked to the second.
 * Start comes before other facade calls: it hands the provider over and keeps a plain pointer to
 * it in fake.
 */
#include "FakeProvider.h"
#include "ServicesFixture.h"

#include "engine/core/Time.h"
#include "services/Ads/Ads.h"
#include "services/Ads/AdsLogic.h"
#include "services/Ads/AdTypes.h"

#include <algorithm>

namespace {

using namespace Quorval::Master;
using services_tests::FakeProvider;
using Strings = std::vector<std::string>;

// The facade over a recording provider, started at real time 0 on a stepped clock.
class AdsFacade : public services_tests::ServicesTest {
protected:
    void Start(AdsSettings s = AdsSettings()) {
        auto owned = std::make_unique<FakeProvider>();
        // Taken before the move, which leaves owned empty. The facade owns the provider from then
        // on, and fake just points to it.
        fake = owned.get();
        Ads::Initialize(s, std::move(owned));
        // Drops the calls made during start-up, so a test sees only what it causes itself.
        fake->calls.clear();
    }
    // Real seconds pass while the game stands still, in whole steps so times stay exact.
    void RealSeconds(int seconds) {
        engine::Time::SetTimeScale(0.0f);
        Frames(seconds, 1.0);
        // The scale goes back to 1, not to an earlier value, so a test that wants the game to
        // stand still afterwards must set 0 again.
        engine::Time::SetTimeScale(1.0f);
    }
    std::function<void(bool)> Answer(const std::string& name) {
        return [this, name](bool r) { answers.push_back(name + (r ? " true" : " false")); };
    }
    bool Called(const std::string& call) const {
        return std::find(fake->calls.begin(), fake->calls.end(), call) != fake->calls.end();
    }

    FakeProvider* fake = nullptr;
    Strings answers;
};

TEST_F(AdsFacade, TheFirstLaunchWaitsNinetySecondsAndLaterLaunchesSixtyOnRealTime) {
    struct Case {
        bool installedBefore;
        int cooldown;
    };
    for (Case c : {Case{false, 90}, Case{true, 60}}) {
        // A fresh store per case matters because Start writes FIRST_OPEN; what one launch saved
        // must not decide the next.
        store = std::make_shared<MemorySave>();
        if (c.installedBefore)
            store->SetInt("FIRST_OPEN", 1);
        Save::SetImplementation(store);
        Start();
        EXPECT_EQ(store->GetInt("FIRST_OPEN", 0), 1);
        // The wait counts from each Start. In the second case 90 s have already been played, yet
        // after 59 more the ad is still not ready.
        RealSeconds(c.cooldown - 1);
        EXPECT_FALSE(Ads::IsAdReady(AdType::Interstitial)) << c.cooldown;
        answers.clear();
        Ads::ShowInterstitial(Answer("early"), "AdBreakPanel");
        EXPECT_EQ(answers, (Strings{"early false"}));
        RealSeconds(1);
        EXPECT_TRUE(Ads::IsAdReady(AdType::Interstitial)) << "at exactly the cooldown";
        Ads::ShowInterstitial(Answer("on time"), "AdBreakPanel");
        EXPECT_EQ(answers.back(), "on time false") << "nothing loaded while online: refused, but past the cooldown";
        EXPECT_FALSE(Called("ShowLocalAd AdBreakPanel"));
    }
}

TEST_F(AdsFacade, StartUpStartsTheProviderWithTheSavedAgeRestriction) {
    store->SetInt("AGE_RESTRICTION", 1);
    Start();
    // Start clears the recorded calls, so a second provider is handed over directly to see its
    // start-up: first Initialize, then the saved restriction.
    auto owned = std::make_unique<FakeProvider>();
    FakeProvider* second = owned.get();
    Ads::Initialize(AdsSettings(), std::move(owned));
    EXPECT_EQ(second->calls, (Strings{"Initialize", "SetAgeRestriction true"}));
    Ads::SetAgeRestriction(false);
    EXPECT_EQ(store->GetInt("AGE_RESTRICTION", -1), 0);
    EXPECT_EQ(second->calls.back(), "SetAgeRestriction false");
}

TEST_F(AdsFacade, OfflineWithNothingLoadedTheHouseAdStandsInAndItsCloseAnswersTrue) {
    store->SetInt("FIRST_OPEN", 1);
    Start();
    RealSeconds(60);
    Network::hasConnection = false;
    Frames(1);
    Ads::ShowInterstitial(Answer("inter"), "AdBreakPanel");
    EXPECT_TRUE(Called("ShowLocalAd AdBreakPanel"));
    EXPECT_TRUE(Ads::State().IsPauseCausedByAd);
    EXPECT_TRUE(answers.empty());
    // Seven seconds between show and close tell the two apart: counted from the show, 53 s would
    // be left below and not 60.
    RealSeconds(7);
    fake->plainAnswer();
    EXPECT_EQ(answers, (Strings{"inter true"}));
    EXPECT_FLOAT_EQ(Ads::State().LastInterstitialTime, Ads::State().Time) << "the cooldown starts again";
    EXPECT_FLOAT_EQ(Ads::GetInterstitialCooldownRemainder(), 60.0f);
}

TEST_F(AdsFacade, AResumeShowsAnAppOpenAdOnlyAfterMoreThanTheBackgroundCooldown) {
    Start();
    fake->ready[AdType::AppOpen] = true;
    struct Case {
        int backgroundSeconds;
        bool skipNext;
        bool pausedByAd;
        bool shown;
    };
    // Three seconds away is not more than the cooldown and shows nothing; four is. The last two
    // cases are also four seconds long, so there it must be the skip request or the ad's own pause
    // that holds the ad back.
    for (Case c : {Case{3, false, false, false}, Case{4, false, false, true}, Case{4, true, false, false},
                   Case{4, false, true, false}}) {
        fake->calls.clear();
        Ads::State().IsPauseCausedByAd = c.pausedByAd;
        if (c.skipNext)
            Ads::SkipNextAppOpen();
        world.PostApplicationPause(true); // heard at the start of the next frame, before time moves
        RealSeconds(c.backgroundSeconds);
        world.PostApplicationPause(false);
        Frames(1);
        EXPECT_EQ(Called("ShowAppOpen int_appopen"), c.shown) << c.backgroundSeconds << " s, skip " << c.skipNext;
        EXPECT_FALSE(Ads::State().SkipNextAppOpen) << "consumed by the return either way";
        // Ends the ad that was shown, so the next case does not begin with one still open.
        if (c.shown)
            fake->plainAnswer();
    }
}

TEST_F(AdsFacade, AResumeJustPastThreeSecondsCounts) {
    Start();
    fake->ready[AdType::AppOpen] = true;
    world.PostApplicationPause(true);
    engine::Time::SetTimeScale(0.0f);
    // Half-second steps add up exactly in floating point, so the 3.5 s carry no rounding error
    // near the limit.
    Frames(7, 0.5); // 3.5 s away
    world.PostApplicationPause(false);
    Frames(1);
    EXPECT_TRUE(Called("ShowAppOpen int_appopen"));
    fake->plainAnswer();
    // This is a first launch with an opening wait of 90 s; after the ad the ordinary 60 s apply.
    EXPECT_FLOAT_EQ(Ads::GetInterstitialCooldownRemainder(), 60.0f) << "the app-open step restarts the cooldown";
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdsFacade, SkipModeAnswersAtOnceAndOnlyTheInterstitialRestartsTheCooldown) {
    Start();
    RealSeconds(10);
    Ads::SetSkipMode(true);
    // Skip mode answers true without an ad and still stamps the time, 10 s. The rewarded request
    // at 15 s leaves that stamp alone.
    Ads::ShowInterstitialWithoutCooldown(Answer("inter"), "AdBreakPanel");
    EXPECT_FLOAT_EQ(Ads::State().LastInterstitialTime, 10.0f);
    RealSeconds(5);
    Ads::ShowRewarded(Answer("reward"), "result_multiplier");
    EXPECT_FLOAT_EQ(Ads::State().LastInterstitialTime, 10.0f);
    // Hidden and cleared first, so the checks below show what ShowBanner alone does in skip mode.
    Ads::HideBanner();
    fake->calls.clear();
    Ads::ShowBanner();
    EXPECT_EQ(answers, (Strings{"inter true", "reward true"}));
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_FALSE(Ads::IsBannerShown());
}

// The values are single bits, so reasons can be combined: 1 and 4 together are 5, which the state
// prints in binary as 101.
enum class NoAds { Purchase = 1, Tutorial = 4 };

TEST_F(AdsFacade, NoAdsReasonsAnswerInterstitialsAndBlockBannersUntilTheLastIsRemoved) {
    Start();
    Ads::AddNoAdsReasons(NoAds::Purchase);
    Ads::AddNoAdsReasons(NoAds::Tutorial);
    // Each added reason hides the banner again, even when an earlier one has already done so.
    EXPECT_EQ(fake->calls, (Strings{"HideBanner", "HideBanner"}));
    EXPECT_TRUE(Ads::HasNoAdsReasons(NoAds::Tutorial));
    EXPECT_EQ(Ads::State().ToString().substr(Ads::State().ToString().find("no ads")), "no ads = 101");
    // A held-back interstitial still answers true, so a caller that waits for the answer can go
    // on.
    Ads::ShowInterstitialWithoutCooldown(Answer("inter"), "AdBreakPanel");
    fake->calls.clear();
    Ads::ShowBanner("menu");
    EXPECT_TRUE(fake->calls.empty());
    Ads::HideBanner();
    Ads::RemoveNoAdsReasons(NoAds::Purchase);
    // The one call here comes from HideBanner above. Removing the first reason adds none, because
    // the tutorial reason still holds.
    EXPECT_EQ(fake->calls, (Strings{"HideBanner"}));
    Ads::RemoveNoAdsReasons(NoAds::Tutorial);
    EXPECT_EQ(fake->calls.back(), "ShowBanner ") << "shown again although not wanted";
    EXPECT_FALSE(Ads::HasAnyNoAdsReason());
    EXPECT_EQ(answers, (Strings{"inter true"}));
}

TEST_F(AdsFacade, AGrantedRewardAnswersThenItsCompletionClearsThePauseAndTheCooldownRunsFromThere) {
    Start(AdsSettings{.InterCooldownAfterReward = 30});
    fake->ready[AdType::Rewarded] = true;
    RealSeconds(20);
    Ads::ShowRewarded(Answer("reward"), "result_multiplier");
    EXPECT_TRUE(Called("ShowRewarded result_multiplier"));
    EXPECT_TRUE(Ads::State().IsPauseCausedByAd);
    // The ad opens at 20 s and closes at 35 s. The full 30 s left at the end are counted from the
    // close; from the show it would be 15.
    RealSeconds(15);
    // The answer and the completion are separate signals, and the fake sends them in this order:
    // first the result for the caller, then the notice for the listeners.
    fake->boolAnswer(true);
    fake->completed.Raise(AdType::Rewarded, "result_multiplier");
    EXPECT_EQ(answers, (Strings{"reward true"}));
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd);
    EXPECT_FLOAT_EQ(Ads::GetInterstitialCooldownRemainder(), 30.0f);
}

TEST_F(AdsFacade, AnUnrewardedCloseClearsThePauseWithoutACompletionNotice) {
    Start();
    fake->ready[AdType::Rewarded] = true;
    int completions = 0;
    // Listens for all kinds, so a completion reported under a wrong kind would be counted too.
    Ads::AddCompletedCallback(AdTypes::All(), [&completions](const std::string&) { ++completions; });
    Ads::ShowRewarded(Answer("reward"), "afk_refill");
    fake->boolAnswer(false);
    // Raised in place of completed. The pause must end on this notice as well, or the game would
    // stay marked as paused by an ad that is gone.
    fake->unrewarded.Raise("afk_refill");
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(answers, (Strings{"reward false"}));
}

TEST_F(AdsFacade, TheRewardsFallbackTriesRewardedThenInterstitialThenTheHouseAd) {
    Start();
    Ads::SetRewardsFallbackMode(true);
    // The fallback mode alone makes nothing ready; some ad has to be there to stand in.
    EXPECT_FALSE(Ads::IsAdReady(AdType::Rewarded));
    fake->ready[AdType::Interstitial] = true;
    EXPECT_TRUE(Ads::IsAdReady(AdType::Rewarded)) << "an interstitial will do, whatever its cooldown";
    Ads::ShowRewarded(Answer("via inter"), "result_multiplier");
    EXPECT_TRUE(Called("ShowInterstitial result_multiplier"));
    fake->boolAnswer(true);
    // With the interstitial gone the next request has nothing left to show and answers false. Once
    // the fake ad is allowed, the same request reaches the house ad.
    fake->ready[AdType::Interstitial] = false;
    Ads::ShowRewarded(Answer("nothing"), "result_multiplier");
    Ads::SetFakeAdIfNotReward(true);
    // Cleared by hand, so the check after the show sees the effect of the house ad alone and
    // nothing left by the earlier shows.
    Ads::State().IsPauseCausedByAd = false;
    Ads::ShowRewarded(Answer("house"), "result_multiplier");
    EXPECT_TRUE(Called("ShowLocalAd result_multiplier"));
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd) << "the fallback house ad leaves the pause flag alone";
    fake->plainAnswer();
    EXPECT_EQ(answers, (Strings{"via inter true", "nothing false", "house true"}));
}

TEST_F(AdsFacade, AppOpenSwitchedOffShowsNothingAndSaysSo) {
    AdsSettings s;
    // The refusal is told through the log, so logging has to be on for this test.
    s.Log = true;
    Start(s);
    fake->ready[AdType::AppOpen] = true;
    Ads::SetAppOpenEnabled(false);
    engine::LogCapture capture;
    Ads::ShowAppOpen();
    EXPECT_TRUE(capture.Contains("[Ads] AppOpen not shown. Condition is false"));
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(AdsFacade, CallbacksRegisterPerKindFlagAndRemoveByMask) {
    Start();
    std::vector<std::string> seen;
    auto callback = [&seen](const std::string& p) { seen.push_back(p); };
    // The mask 6 is 2 for interstitial plus 4 for rewarded, and one token covers both entries.
    const auto first = Ads::AddCompletedCallback(6, callback);
    Ads::AddCompletedCallback(6, callback);
    // Takes the first callback out of the interstitial list but leaves it in the rewarded one. So
    // i is heard once, r twice and b not at all.
    Ads::RemoveCompletedCallback(2, first);
    fake->completed.Raise(AdType::Interstitial, "i");
    fake->completed.Raise(AdType::Rewarded, "r");
    fake->completed.Raise(AdType::Banner, "b");
    EXPECT_EQ(seen, (Strings{"i", "r", "r"}));
    Ads::RemoveStartedCallback(16, 99); // no entry: nothing happens
    // The value 8 is the banner's bit; the loop below checks that the other three kinds stay in
    // the mask.
    EXPECT_EQ(AdTypes::AllExcept(AdType::Banner) & 8, 0);
    for (AdType kind : {AdType::Interstitial, AdType::Rewarded, AdType::AppOpen})
        EXPECT_TRUE(AdTypes::Contains(AdTypes::AllExcept(AdType::Banner), kind));
}

TEST_F(AdsFacade, ThePreloadChainLoadsOneKindAtATimeSkippingKindsWithoutAnId) {
    AdsSettings s;
    s.Log = true;
    Start(s);
    fake->units[AdType::Banner] = false;
    engine::LogCapture capture;
    // The provider's initialized event starts the chain. Each FinishLoad then ends the current
    // load, and that end is what asks for the next kind.
    fake->initialized.Raise();
    EXPECT_EQ(fake->calls, (Strings{"LoadAd Interstitial"}));
    fake->FinishLoad();
    fake->FinishLoad();
    // The third finish ends the chain: no fourth load follows, and the banner without an id is not
    // tried again.
    fake->FinishLoad();
    EXPECT_EQ(fake->calls, (Strings{"LoadAd Interstitial", "LoadAd Rewarded", "LoadAd AppOpen"}));
    EXPECT_TRUE(capture.Contains("[Ads] Banner skipped: no ad unit id"));
    EXPECT_TRUE(capture.Contains("[Ads] Rewarded loading..."));
    EXPECT_TRUE(capture.Contains("[Ads] AppOpen loaded!"));
    EXPECT_FALSE(capture.Contains("[Ads] [Ads]")) << "the prefix is written once";
}

TEST_F(AdsFacade, ALoadedBannerIsShownByThePreloadChainUnlessANoAdsReasonHoldsIt) {
    for (bool noAds : {false, true}) {
        Start();
        if (noAds)
            Ads::AddNoAdsReasons(1);
        // Adding a reason records a HideBanner, which is cleared here so that the chain's own
        // calls stand alone.
        fake->calls.clear();
        fake->initialized.Raise();
        fake->FinishLoad();
        EXPECT_EQ(Called("ShowBanner "), !noAds) << noAds;
        // The chain goes on to the interstitial whether or not the banner was allowed to appear.
        EXPECT_EQ(fake->calls.back(), "LoadAd Interstitial");
    }
}

} // namespace
