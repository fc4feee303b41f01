/*
 * Follows the banner from blockers to the provider: a BannerBlocker that becomes active joins the
 * service's sets, the banner is hidden at once, and the last blocker to leave starts a delayed
 * show through AdsManager. Banner blockers and interstitial blockers are kept as two sets, each
 * with its own change event. Results are read from the provider's recorded calls and from the
 * booleans the two events delivered.
 */
#include "AdLayerFixture.h"
#include "GameFixture.h"

#include "engine/core/GameObject.h"
#include "game/Ads/BannerBlocker.h"

namespace {

using namespace Tumblewick;

// A saved game with the ad facade, AdsManager and the service; frames of 1/20 s at time scale 0, so the
// debounce is seen to run on real time.
class BannerVisibilityTest : public game_tests::SavedGameTest {
protected:
    BannerVisibilityTest() {
        world->BeginBatch();
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        service = engine::GameObject::Create("Banner")->AddComponent<BannerVisibilityService>();
        world->EndBatch();
        service->BlockersChanged.Add([this](bool v) { blockedEvents.push_back(v); });
        service->InterstitialBlockersChanged.Add([this](bool v) { interstitialEvents.push_back(v); });
        engine::Time::SetTimeScale(0.0f);
        facade.provider->calls.clear();
    }
    // The time scale is global to the engine, so it is put back for tests that run later.
    ~BannerVisibilityTest() override {
        engine::Time::SetTimeScale(1.0f);
        Stop();
    }

    // Built inactive so that the flag is in place before the first enable, which is when the
    // blocker registers; with active false it does not register at all.
    BannerBlocker* Blocker(const std::string& name, bool blocksInterstitial = false, bool active = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* blocker = go->AddComponent<BannerBlocker>();
        blocker->_blocksInterstitial = blocksInterstitial;
        go->SetActive(active);
        return blocker;
    }
    void Frames(int count) { world->StepFrames(count, 0.05); }
    int Shows() const { return facade.Count("ShowBanner "); }
    int Hides() const { return facade.Count("HideBanner"); }

    game_tests::FakeAdsFacade facade;
    AdsManager* ads = nullptr;
    BannerVisibilityService* service = nullptr;
    std::vector<bool> blockedEvents;
    std::vector<bool> interstitialEvents;
};

TEST_F(BannerVisibilityTest, ABlockingScreenHidesAtOnceAndTheBannerReturnsAfterTheRealTimeDebounce) {
    BannerBlocker* results = Blocker("Results");
    EXPECT_EQ(Hides(), 1);
    EXPECT_TRUE(service->IsBlocked());
    results->gameObject().SetActive(false);
    EXPECT_EQ(Shows(), 0);
    // Three frames are 0.15 s and five are 0.25 s, so the test accepts a debounce that ends
    // between the two. Game time stands still here; a wait on scaled time would never end.
    Frames(3); // 0.15 s
    EXPECT_EQ(Shows(), 0);
    Frames(2);
    EXPECT_EQ(Shows(), 1);
    EXPECT_FALSE(service->IsShowPending());
    EXPECT_EQ(blockedEvents, (std::vector<bool>{true, false}));
}

TEST_F(BannerVisibilityTest, AnotherBlockerWithinTheDebounceKeepsTheBannerHidden) {
    BannerBlocker* first = Blocker("First");
    first->gameObject().SetActive(false);
    // 0.1 s into the wait a second blocker arrives and cancels the pending show; the ten frames
    // after it, 0.5 s, would otherwise have brought the banner back.
    Frames(2);
    BannerBlocker* second = Blocker("Second");
    Frames(10);
    EXPECT_EQ(Shows(), 0);
    // Overlaps the second one, so the set does not become empty when that one leaves and no wait
    // starts.
    BannerBlocker* third = Blocker("Third");
    second->gameObject().SetActive(false);
    Frames(10);
    EXPECT_EQ(Shows(), 0) << "one blocker remains";
    third->gameObject().SetActive(false);
    Frames(5);
    EXPECT_EQ(Shows(), 1);
}

TEST_F(BannerVisibilityTest, TheDelayedShowRespectsTheNoAdsFlag) {
    save->InAppData->SetRemoveInterstitial(true);
    BannerBlocker* blocker = Blocker("Results");
    blocker->gameObject().SetActive(false);
    Frames(10);
    EXPECT_EQ(Shows(), 0);
    EXPECT_EQ(Hides(), 1);
}

TEST_F(BannerVisibilityTest, NoDebounceShowsWithinTheRemovalAndALaterBlockerStopsNothingThatRuns) {
    for (float debounce : {0.0f, -1.0f}) {
        service->_showDebounceSeconds = debounce;
        facade.provider->calls.clear();
        BannerBlocker* blocker = Blocker("Results");
        blocker->gameObject().SetActive(false);
        EXPECT_EQ(Shows(), 1) << debounce;
        // The handle of the show that already ended is stopped again here: harmless.
        Blocker("Next")->gameObject().SetActive(false);
        EXPECT_EQ(Shows(), 2) << debounce;
    }
}

TEST_F(BannerVisibilityTest, InterstitialBlockersAreTheirOwnSetAndLeaveTheBannerAlone) {
    BannerBlocker* plain = Blocker("Plain");
    BannerBlocker* a = Blocker("A", true);
    BannerBlocker* b = Blocker("B", true);
    EXPECT_TRUE(service->IsInterstitialBlocked());
    a->gameObject().SetActive(false);
    EXPECT_TRUE(service->IsInterstitialBlocked());
    b->gameObject().SetActive(false);
    EXPECT_FALSE(service->IsInterstitialBlocked());
    // The event fires on each change of the set and carries the state after it: A in, B in, A out
    // with B left, B out.
    EXPECT_EQ(interstitialEvents, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(service->IsBlocked()) << "the plain blocker is still up";
    (void)plain;
}

TEST_F(BannerVisibilityTest, TwiceAddedOrUnknownSourcesChangeNothing) {
    BannerBlocker* blocker = Blocker("Results", true);
    service->AddBlocker(blocker);
    service->AddInterstitialBlocker(blocker);
    service->AddBlocker(nullptr);
    engine::GameObject* stranger = engine::GameObject::Create("Stranger");
    service->RemoveBlocker(stranger);
    service->RemoveInterstitialBlocker(stranger);
    // One entry although the blocker was added twice: a repeated add raises no event and hides
    // nothing again.
    EXPECT_EQ(blockedEvents, (std::vector<bool>{true}));
    EXPECT_EQ(interstitialEvents, (std::vector<bool>{true}));
    EXPECT_EQ(Hides(), 1);
}

TEST_F(BannerVisibilityTest, AServiceMadeLaterRegistersTheBlockersAlreadyEnabled) {
    // A second world stands for a scene whose blockers come up before any service exists.
    Stop();
    Start();
    world->BeginBatch();
    engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    BannerBlocker* early = Blocker("Early", true);
    // Never enabled, so it must not count; if the late service collected inactive blockers as
    // well, switching off the early one would leave it blocked.
    Blocker("Inactive", true, false);
    world->EndBatch();
    ASSERT_EQ(BannerVisibilityService::Instance(), nullptr);
    facade.provider->calls.clear();
    world->BeginBatch();
    // The service takes in the blockers already up as it starts, which also sends the hide. The
    // fixture's own service belongs to the stopped world, so the checks use this one.
    auto* late = engine::GameObject::Create("Banner")->AddComponent<BannerVisibilityService>();
    world->EndBatch();
    EXPECT_TRUE(late->IsBlocked());
    EXPECT_TRUE(late->IsInterstitialBlocked());
    EXPECT_EQ(Hides(), 1);
    early->gameObject().SetActive(false);
    EXPECT_FALSE(late->IsBlocked()) << "the inactive blocker was never registered";
    EXPECT_FALSE(late->IsInterstitialBlocked());
}

TEST_F(BannerVisibilityTest, WithoutAnAdsManagerTheSetsAndEventsStillWork) {
    Stop();
    Start();
    world->BeginBatch();
    auto* alone = engine::GameObject::Create("Banner")->AddComponent<BannerVisibilityService>();
    world->EndBatch();
    facade.provider->calls.clear();
    BannerBlocker* blocker = Blocker("Results");
    EXPECT_TRUE(alone->IsBlocked());
    blocker->gameObject().SetActive(false);
    Frames(10);
    // Ten frames outlast the debounce, so the show was due and had no manager to go through.
    EXPECT_TRUE(facade.provider->calls.empty());
}

} // namespace
