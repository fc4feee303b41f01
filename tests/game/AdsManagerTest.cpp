/*
 * Checks how AdsManager sits between the game and the ads facade, with a recording FakeProvider
 * behind the facade so that the requests that got through can be read as plain strings. The first
 * fixture covers requests: the no-ads flag, interstitials held while a blocker is up, answers
 * through callbacks, and the RewardedVideo seam. The second puts an SDK object on a manual clock
 * and follows loaded notices to the manager's listeners. Time moves in two separate steps there:
 * Advance drives the SDK, StepFrames drives the game, and a notice needs both.
 */
#include "AdLayerFixture.h"
#include "GameFixture.h"

#include "engine/core/GameObject.h"
#include "game/Ads/BannerBlocker.h"
#include "game/UI/RewardedVideo.h"
#include "sdk/common/ManualSdkClock.h"
#include "tests/common/ExactAdSdk.h"

#include <thread>

namespace {

using namespace Tumblewick;
using Quorval::Master::AdType;
using Strings = std::vector<std::string>;

class AdsManagerTest : public game_tests::SavedGameTest {
protected:
    // The facade member is built before this body runs, so the components start with a provider
    // already in place. Whatever they request while starting is cleared, leaving calls to record
    // the test's own requests alone.
    AdsManagerTest() {
        world->BeginBatch();
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        service = engine::GameObject::Create("Banner")->AddComponent<BannerVisibilityService>();
        world->EndBatch();
        facade.provider->calls.clear();
    }
    // Stop() has to run here: the facade member is destroyed right after this body, and the world
    // should be down before its provider goes.
    ~AdsManagerTest() override { Stop(); }

    // The object is inactive while the flag is set, so the blocker is first enabled with
    // _blocksInterstitial already true. Set after activation, the flag would come too late for the
    // registration made on enabling.
    BannerBlocker* InterstitialBlocker(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<BannerBlocker>()->_blocksInterstitial = true;
        go->SetActive(true);
        return go->GetComponent<BannerBlocker>();
    }
    std::function<void(bool)> Answer(const std::string& name) {
        return [this, name](bool r) { answers.push_back(name + (r ? " true" : " false")); };
    }

    game_tests::FakeAdsFacade facade;
    AdsManager* ads = nullptr;
    BannerVisibilityService* service = nullptr;
    Strings answers;
};

TEST_F(AdsManagerTest, TheNoAdsFlagGovernsTheBannerAndAppOpenAds) {
    for (bool noAds : {true, false, true}) {
        save->InAppData->SetRemoveInterstitial(noAds);
        facade.provider->calls.clear();
        ads->ShowBanner();
        ads->RefreshAppOpenState();
        EXPECT_EQ(facade.Count("ShowBanner "), noAds ? 0 : 1) << noAds;
        EXPECT_EQ(Quorval::Master::Ads::Settings().AppOpenAdsActive, !noAds) << noAds;
    }
}

TEST_F(AdsManagerTest, WithoutTheSaveLayerBannerAndAppOpenRequestsWarnAndDoNothing) {
    engine::Destroy(&save->gameObject());
    world->StepFrames(1, 0.02);
    // Set to true first so that the check below can tell a setting left alone from one switched
    // off.
    Quorval::Master::Ads::SetAppOpenEnabled(true);
    facade.provider->calls.clear();
    engine::LogCapture log;
    ads->ShowBanner();
    ads->RefreshAppOpenState();
    EXPECT_TRUE(facade.provider->calls.empty());
    EXPECT_TRUE(Quorval::Master::Ads::Settings().AppOpenAdsActive);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[AdsManager] ShowBanner without the save layer"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[AdsManager] RefreshAppOpenState without the save layer"), 1);
}

TEST_F(AdsManagerTest, HeldInterstitialsGoOutInOrderWhenTheLastBlockerGoes) {
    facade.provider->ready[AdType::Interstitial] = true;
    BannerBlocker* results = InterstitialBlocker("Results");
    ads->ShowInterstitial(Answer("first"), "one");
    ads->ShowInterstitial(Answer("second"), "two");
    // Arrives before the first blocker leaves, so the number of blockers goes 1, 2, 1, 0 and the
    // held requests may go out at the last step alone.
    BannerBlocker* roulette = InterstitialBlocker("Roulette");
    results->gameObject().SetActive(false);
    EXPECT_EQ(facade.Count("ShowInterstitial one"), 0) << "a second blocker came meanwhile";
    facade.provider->calls.clear();
    roulette->gameObject().SetActive(false);
    EXPECT_EQ(facade.provider->calls, (Strings{"ShowInterstitial one", "ShowInterstitial two"}));
    // Each went through the facade's own rules: the second found the first on screen.
    facade.provider->boolAnswer(true);
    EXPECT_EQ(answers.back(), "second true");
    // One more blocker coming and going empties the set a second time; the total stays 1 + 1 = 2
    // because released requests are no longer held.
    InterstitialBlocker("Later")->gameObject().SetActive(false);
    EXPECT_EQ(facade.Count("ShowInterstitial one") + facade.Count("ShowInterstitial two"), 2)
        << "a released request is not released again";
}

TEST_F(AdsManagerTest, WithoutBlockersTheRequestGoesStraightToTheFacade) {
    ads->ShowInterstitial(Answer("now"), "AdBreakPanel");
    EXPECT_EQ(answers, (Strings{"now false"})) << "nothing is loaded: answered at once";
}

TEST_F(AdsManagerTest, AnswersNeverReachACallerDestroyedMeanwhile) {
    facade.provider->ready[AdType::Interstitial] = true;
    engine::GameObject* heldCaller = engine::GameObject::Create("HeldCaller");
    engine::GameObject* shownCaller = engine::GameObject::Create("ShownCaller");
    BannerBlocker* results = InterstitialBlocker("Results");
    // The third argument ties the request to its caller. Destroyed while the request is held, it
    // never reaches the provider; destroyed while the ad is on screen, the show has already
    // happened and just the answer is dropped.
    ads->ShowInterstitial(Answer("held"), "held", heldCaller);
    engine::Destroy(heldCaller);
    results->gameObject().SetActive(false);
    EXPECT_EQ(facade.Count("ShowInterstitial held"), 0) << "a request of a destroyed caller is dropped";

    ads->ShowInterstitial(Answer("shown"), "shown", shownCaller);
    ASSERT_EQ(facade.Count("ShowInterstitial shown"), 1);
    engine::Destroy(shownCaller);
    facade.provider->boolAnswer(true);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AdsManagerTest, RewardedRequestsAreHandedOverAndAnsweredByTheFacade) {
    // The return value is true even with nothing loaded: it says the request was handed over,
    // while the outcome arrives through the callback, here false before the call returns.
    EXPECT_TRUE(ads->ShowRewardVideo("result_multiplier", Answer("nothing loaded")));
    EXPECT_EQ(answers, (Strings{"nothing loaded false"}));
    facade.provider->ready[AdType::Rewarded] = true;
    EXPECT_TRUE(ads->IsRewardAvailable());
    EXPECT_TRUE(ads->IsARewardLoaded());
    EXPECT_TRUE(RewardedVideo::Show("result_multiplier", Answer("via seam")));
    EXPECT_EQ(facade.Count("ShowRewarded result_multiplier"), 1);
    engine::Destroy(&ads->gameObject());
    world->StepFrames(1, 0.02);
    EXPECT_FALSE(RewardedVideo::HasProvider()) << "the seam is cleared with the manager";
}

TEST_F(AdsManagerTest, ADuplicateDestroysItselfAndLeavesTheSeamToTheFirst) {
    world->BeginBatch();
    engine::GameObject* copy = engine::GameObject::Create("Copy");
    copy->AddComponent<AdsManager>();
    world->EndBatch();
    // The frame lets the copy's self-destruction finish. If its teardown cleared shared state
    // without checking whose it is, Instance and the provider would be gone by the checks below.
    world->StepFrames(1, 0.02);
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_TRUE(RewardedVideo::HasProvider());
}

// The real ad SDK stand-in on a manual clock, published as the app does.
class AdsManagerNoticesTest : public game_tests::SavedGameTest {
protected:
    AdsManagerNoticesTest() {
        sdk.SetShared(&sdk);
        sdk.SetSdkKey("key");
        sdk.InitializeSdk();
        Advance(100);
        world->BeginBatch();
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        world->EndBatch();
        ads->OnFirstRewardLoaded.Add([this] { heard.push_back("first"); });
        ads->OnRewardReady.Add([this] { heard.push_back("ready"); });
    }
    // The manager must be gone while the shared pointer still leads to a live SDK, and the pointer
    // must be cleared before the sdk member itself is destroyed after this body.
    ~AdsManagerNoticesTest() override {
        Stop();
        sdk::ads::AdSdk::SetShared(nullptr);
    }
    void Advance(std::int64_t ms) { ASSERT_TRUE(exact_ad_sdk::Advance(*clock, sdk, ms)); }
    // One rewarded load, its notice handed over by the next frame.
    void LoadAndShow() {
        sdk.LoadRewardedAd("rewarded-unit");
        Advance(200);
        world->StepFrames(1, 0.02);
        sdk.ShowRewardedAd("rewarded-unit");
        Advance(2000);
    }

    std::shared_ptr<sdk::ManualSdkClock> clock = std::make_shared<sdk::ManualSdkClock>();
    sdk::ads::AdSdk sdk{exact_ad_sdk::Config(5000), clock};
    game_tests::FakeAdsFacade facade;
    AdsManager* ads = nullptr;
    Strings heard;
};

TEST_F(AdsManagerNoticesTest, LoadedNoticesReachTheListenersOnTheMainThreadInTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    ads->OnRewardReady.Add([&] { threads.push_back(std::this_thread::get_id()); });
    sdk.LoadRewardedAd("rewarded-unit");
    Advance(200);
    EXPECT_TRUE(heard.empty()) << "not raised on the SDK's thread";
    world->StepFrames(1, 0.02);
    EXPECT_EQ(heard, (Strings{"first", "ready"}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{mainThread}));
    sdk.ShowRewardedAd("rewarded-unit");
    Advance(2000);
    sdk.LoadRewardedAd("rewarded-unit");
    Advance(200);
    world->StepFrames(1, 0.02);
    EXPECT_EQ(heard, (Strings{"first", "ready", "ready"}));
}

TEST_F(AdsManagerNoticesTest, AnEnableCycleNeverDoublesTheNoticesAndADisabledManagerHearsNone) {
    // A manager that subscribed on enabling without unsubscribing on disabling would hold 1 + 3 =
    // 4 subscriptions here and report one load several times.
    for (int i = 0; i < 3; ++i) {
        ads->SetEnabled(false);
        ads->SetEnabled(true);
    }
    LoadAndShow();
    EXPECT_EQ(heard, (Strings{"first", "ready"}));
    ads->SetEnabled(false);
    // The load completes while the manager is disabled; two frames pass, then one more after
    // enabling, so a notice kept in a queue would have had its chance to appear.
    sdk.LoadRewardedAd("rewarded-unit");
    Advance(200);
    world->StepFrames(2, 0.02);
    ads->SetEnabled(true);
    world->StepFrames(1, 0.02);
    EXPECT_EQ(heard, (Strings{"first", "ready"})) << "a notice queued while disabled is not delivered later";
}

TEST_F(AdsManagerNoticesTest, ADuplicateSubscribesToNothing) {
    world->BeginBatch();
    engine::GameObject::Create("Copy")->AddComponent<AdsManager>();
    world->EndBatch();
    world->StepFrames(1, 0.02);
    // One subscriber means the copy added none; dropping to 0 after the first manager is destroyed
    // shows that it removes its own.
    EXPECT_EQ(sdk.Callbacks().Rewarded.OnAdLoaded.SubscriberCount(), 1u);
    engine::Destroy(&ads->gameObject());
    world->StepFrames(1, 0.02);
    EXPECT_EQ(sdk.Callbacks().Rewarded.OnAdLoaded.SubscriberCount(), 0u);
}

} // namespace
