#include "ProviderFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "services/Ads/Ads.h"
#include "services/Ads/LocalAd.h"
#include "services/Runtime/AdPauseForwarder.h"

#include <algorithm>

namespace {

using namespace Quorval::Master;
using Strings = std::vector<std::string>;

// The whole layer as the game gets it: the facade over the mediation provider over the SDK stand-in, whose
// pause notices reach the engine through the forwarder, on a stepped clock.
class AdsIntegration : public services_tests::SdkTest {
protected:
    AdsIntegration() {
        engine::AssetDatabase::Current().SetRoot(std::filesystem::path(TW_SOURCE_DIR) / "assets");
        engine::Screen::SetSize(540, 960);
        // Marks this as a later launch, so the opening cooldown is 60 s and not the 90 s of a
        // first one.
        store->SetInt("FIRST_OPEN", 1);
    }
    // Time scale, volume and audio pause are global engine state that an ad changes. Resetting
    // them here keeps a test that stops halfway from leaving the next one silent or frozen.
    ~AdsIntegration() override {
        engine::Time::SetTimeScale(1.0f);
        engine::AudioListener::SetVolume(1.0f);
        engine::AudioListener::SetPause(false);
    }

    void Start(AdsSettings settings = UnitSettings()) {
        sdk->SetApplicationPauseListener(std::make_shared<AdPauseForwarder>());
        settings.Log = true;
        Ads::Initialize(settings);
        Ads::OnBannerState.Add([this](bool shown) { Note(shown ? "banner shown" : "banner hidden"); });
        Ads::AddCompletedCallback(AdTypes::All(), [this](const std::string& p) { Note("completed " + p); });
        SdkMs(100);
    }
    // Frames of `seconds` each with the SDK clock moving along.
    void Play(int frames, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) {
            SdkMs(static_cast<std::int64_t>(seconds * 1000));
            Frames(1, seconds);
        }
    }
    std::function<void(bool)> Answer(const std::string& name) {
        return [this, name](bool r) { Note(name + (r ? " true" : " false")); };
    }
    // Full-screen ads that stay up longer than the app-open cooldown, an app-open ad ready, and the app-open
    // ads shown from then on counted.
    void StartWithAdsLongerThanTheAppOpenCooldown() {
        sdk::ads::AdsConfig config = ExactConfig();
        config.AdDurationMs = 5000;
        MakeSdk(config);
        Start();
        Play(80);
        ASSERT_TRUE(Ads::Provider()->IsAdReady(AdType::AppOpen));
        sdk->Callbacks().AppOpen.OnAdDisplayed.Subscribe([this](const std::string&, const sdk::ads::AdInfo&) {
            std::lock_guard lock(mutex);
            ++appOpenShows;
        });
    }
    int AppOpenShows() {
        std::lock_guard lock(mutex);
        return appOpenShows;
    }
    bool Noted(const std::string& line) {
        const Strings all = Notes();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    int appOpenShows = 0;
};

TEST_F(AdsIntegration, AfterStartUpEveryKindIsPreloadedInOrderAndTheWantedBannerComesUp) {
    engine::LogCapture capture;
    Start();
    Play(80);
    Strings loaded;
    // The load order is read from the log lines, since readiness at the end would not tell which
    // kind came first.
    for (const engine::LogCapture::Entry& e : capture.Entries())
        if (e.message.find("loaded!") != std::string::npos)
            loaded.push_back(e.message);
    EXPECT_EQ(loaded, (Strings{"[Ads] Banner loaded!", "[Ads] Interstitial loaded!",
                               "[Ads] Rewarded loaded!", "[Ads] AppOpen loaded!"}));
    EXPECT_TRUE(Noted("banner shown"));
    EXPECT_TRUE(sdk->GetBannerState("banner")->Shown);
    // The interstitial is left out: after about 8 s its 60 s cooldown still makes the facade
    // report it as not ready.
    for (AdType kind : {AdType::Rewarded, AdType::AppOpen})
        EXPECT_TRUE(Ads::IsAdReady(kind)) << AdTypeName(kind);
    EXPECT_FALSE(capture.Contains("test-sdk-key")) << "the key is never logged";
    EXPECT_FALSE(offMainThread);
}

TEST_F(AdsIntegration, AMissingBannerIdDoesNotHoldUpTheOtherPreloads) {
    AdsSettings settings = UnitSettings();
    settings.AppLovin.BannerId = {};
    Start(settings);
    Play(60);
    // Asks the provider and not the facade, whose cooldown would hide that the interstitial has
    // loaded.
    EXPECT_TRUE(Ads::Provider()->IsAdReady(AdType::Interstitial));
    EXPECT_TRUE(Ads::Provider()->IsAdReady(AdType::AppOpen));
}

TEST_F(AdsIntegration, AResumeRightAfterAnInterstitialShowsNoAppOpenAd) {
    StartWithAdsLongerThanTheAppOpenCooldown();
    Ads::ShowInterstitialWithoutCooldown(Answer("inter"), "AdBreakPanel");
    Play(60);
    EXPECT_TRUE(Noted("inter true"));
    EXPECT_TRUE(Noted("completed AdBreakPanel"));
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd);
    EXPECT_EQ(AppOpenShows(), 0);
}

// The close lands between the frame's two hand-over drains (forced here by draining the ad units first):
// the ad's result reaches the layer before the resume it caused. The resume carries its cause, so no
// app-open ad follows it either.
TEST_F(AdsIntegration, AResumeHandedOverAfterTheAdsResultStillShowsNoAppOpenAd) {
    StartWithAdsLongerThanTheAppOpenCooldown();
    Ads::ShowInterstitialWithoutCooldown(Answer("inter"), "AdBreakPanel");
    Play(2);
    Frames(50, 0.1); // the game's clock passes the app-open cooldown while the ad is up
    SdkMs(5000);     // the ad closes: its resume and its result both wait to be handed over
    Ads::Provider()->Update();
    EXPECT_TRUE(Noted("inter true"));
    Play(60);
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd);
    EXPECT_EQ(AppOpenShows(), 0);
}

TEST_F(AdsIntegration, AReturnFromTheBackgroundShowsTheAppOpenAdAndItsCloseRestartsTheCooldown) {
    Start();
    Play(80);
    world.PostApplicationPause(true);
    // One frame lets the pause be heard before time moves, so all four seconds count as time away.
    Frames(1);
    engine::Time::SetTimeScale(0.0f);
    // The SDK clock stands still during these four seconds; they exceed the three that a resume
    // must pass to show an ad.
    Frames(4, 1.0);
    engine::Time::SetTimeScale(1.0f);
    world.PostApplicationPause(false);
    Play(30);
    EXPECT_TRUE(Noted("completed int_appopen"));
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd);
    // Play(30) lasts 3 s. A remainder near 58.1 means the cooldown began again about 1.9 s before
    // its end, when the ad closed.
    EXPECT_NEAR(Ads::GetInterstitialCooldownRemainder(), 60.0f - 1.9f, 0.3f);
}

TEST_F(AdsIntegration, OfflineTheHouseAdPausesTheGameAndItsCloseAnswersTheInterstitial) {
    AdsSettings settings = UnitSettings();
    settings.AppLovin.InterstitialId = {}; // nothing can load
    Start(settings);
    Play(80);
    // Cut off after start-up, so the SDK has already been running online for 8 s.
    Network::hasConnection = false;
    engine::Time::SetTimeScale(0.0f);
    Frames(61, 1.0);
    ASSERT_TRUE(Ads::IsAdReady(AdType::Interstitial)) << "past the cooldown, the house ad counts as ready";
    // An odd scale on purpose: after the close it must be 0.8 again, which a plain reset to 1
    // would fail.
    engine::Time::SetTimeScale(0.8f);
    Ads::ShowInterstitial(Answer("inter"), "AdBreakPanel");
    ASSERT_TRUE(LocalAd::Instance());
    EXPECT_TRUE(LocalAd::Instance()->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioListener::pause());
    Frames(7, 1.0);
    LocalAd::Instance()->closeAdButton->Press();
    EXPECT_TRUE(Noted("inter true"));
    // The house ad completes under its own name, local_ad, while the placement given to the show
    // call was AdBreakPanel.
    EXPECT_TRUE(Noted("completed local_ad"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.8f);
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd);
}

TEST_F(AdsIntegration, ARewardedAdPaysOnceAndTheNextInterstitialWaitsTheAfterRewardCooldown) {
    AdsSettings settings = UnitSettings();
    settings.InterCooldownAfterReward = 45;
    Start(settings);
    Play(80);
    Ads::ShowRewarded(Answer("reward"), "result_multiplier");
    Play(30);
    const Strings notes = Notes();
    // Counted and not just searched for, because a second answer would pay the reward twice.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "reward true"), 1);
    EXPECT_TRUE(Noted("completed result_multiplier"));
    EXPECT_FALSE(Ads::State().IsPauseCausedByAd);
    // Counted from the show, the 45 s would be down to 42 after the 3 s played. More than 42 means
    // the wait began later than that.
    EXPECT_GT(Ads::GetInterstitialCooldownRemainder(), 42.0f);
    EXPECT_FALSE(Ads::IsAdReady(AdType::Interstitial));
}

} // namespace
