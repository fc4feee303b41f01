/*
 * Drives the AFK mode through whole runs: a run is broken and ended, its earnings go to the
 * wallet, one try is spent, and a payout display runs for a second before another run can be paid.
 * Control travels through events, with the actor's respawn request starting a payout and its
 * respawn completion putting the ordinary respawn point back. Two pieces of state are followed in
 * particular: the saved tries, and which respawn point the actor holds. The order of subscription
 * to the actor matters, and the last test reverses it.
 */
#include "AdLayerFixture.h"
#include "FeedRig.h"
#include "RunFixture.h"
#include "UiBuilders.h"

#include "engine/core/Transform.h"
#include "game/AFK/AFKManager.h"
#include "game/Input/MultiEventButton.h"
#include "game/RagDoll/RagdollManager.h"

namespace {

using namespace Tumblewick;
using Quorval::Master::AdType;

// The ragdoll of RunTest (the skull pays 100) followed by the AFK mode, with the ad facade, AdsManager, a
// run flow without a results screen, the reward feed and the AFK button; the actor respawns at `home`, the
// mode sends it to `afkPoint`. Frames are 1/16 s; the payout shows for 1 s.
class AfkModeTest : public game_tests::RunTest {
protected:
    AfkModeTest() {
        world->BeginBatch();
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        flow = engine::GameObject::Create("GameFlow")->AddComponent<GameFlowManager>();
        flow->_fractureHandler = handler;
        rig = game_tests::FeedRig::Build();
        home = &engine::GameObject::Create("Home")->transform();
        afkPoint = &engine::GameObject::Create("AfkSpawn")->transform();
        engine::RectTransform& hud = game_tests::MakeRect("Hud", nullptr);
        engine::RectTransform& buttonRect = game_tests::MakeRect("AfkButton", &hud);
        button = buttonRect.gameObject().AddComponent<MultiEventButton>();
        image = buttonRect.gameObject().AddComponent<engine::Image>();
        counter = game_tests::MakeLabel("Count", &buttonRect);
        badge = &game_tests::MakeRect("Badge", &buttonRect).gameObject();
        hud.gameObject().SetActive(false);
        afk = hud.gameObject().AddComponent<AFKManager>();
        afk->_afkSpawnPoint = afkPoint;
        afk->_tryInfoRender = rig.feed;
        afk->_adsManager = ads;
        afk->_afkButton = button;
        afk->_afkButtonImage = image;
        afk->_afkCounterText = counter;
        afk->_rewardIcon = badge;
        world->EndBatch();
        rig.feed->SetFractureHandler(handler);
        // The order counts from here: the actor gets its ordinary point, then the mode is enabled,
        // and after that the actor is announced, since a listener that is not yet enabled would
        // miss the event.
        actor->SetRespawnPosition(home);
        hud.gameObject().SetActive(true);
        RagdollManager::ActiveRagdollActorChanged.Raise(actor);
        GameFlowManager::SetScoringEnabled(true);
    }
    ~AfkModeTest() override { Stop(); }

    // 1/16 s is exact in binary, so sixteen frames add up to exactly 1 s and the payout's end does
    // not drift with rounding.
    void Frames(int count) { world->StepFrames(count, 0.0625); }
    void SetTries(int32_t tries) {
        Progress().SetAfkTries(tries);
        afk->RefreshButton();
    }
    // A run that breaks the skull and ends: the actor asks for its respawn, the run is committed.
    void PlayRun() {
        // Breaking the skull earns 100, and the respawn request is raised by hand.
        // RespawnCompleted is not raised, so the AFK point stays in place until a test raises it
        // or the mode gives the ordinary one back.
        Break(bones[0]);
        actor->RespawnTriggered.Raise();
    }
    [[nodiscard]] bool ButtonShown() const { return button->gameObject().activeSelf(); }

    game_tests::FakeAdsFacade facade;
    AdsManager* ads = nullptr;
    GameFlowManager* flow = nullptr;
    game_tests::FeedRig rig;
    engine::Transform* home = nullptr;
    engine::Transform* afkPoint = nullptr;
    MultiEventButton* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* counter = nullptr;
    engine::GameObject* badge = nullptr;
    AFKManager* afk = nullptr;
};

TEST_F(AfkModeTest, ARunInAfkModeIsPaidSilentlyUsesATryAndShowsItsPayoutAfterTheCommit) {
    SetTries(3);
    engine::LogCapture log;
    afk->ToggleAfk();
    ASSERT_TRUE(afk->IsActive());
    EXPECT_EQ(image->color(), afk->_activeColor);
    const int32_t walletBefore = Progress().Wallet();
    PlayRun();
    EXPECT_EQ(Progress().Wallet(), walletBefore + 100);
    EXPECT_EQ(Progress().AfkTries(), 2);
    EXPECT_NE(StoredText("PlayerData").find("\"AfkTries\":2"), std::string::npos) << StoredText("PlayerData");
    EXPECT_EQ(counter->text(), "2");
    EXPECT_EQ(handler->SessionTotal(), 0) << "the run was reset by the payout";
    EXPECT_EQ(actor->GetRespawnPosition(), afkPoint);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "no results screen paused the game";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the run flow left the run to the AFK mode";
    EXPECT_TRUE(GameFlowManager::ScoringEnabled());

    Frames(1);
    EXPECT_TRUE(rig.root->activeSelf()) << "the payout is shown once the commit has cleared the feed";
    EXPECT_EQ(rig.total->text(), "$ 100");
    actor->RespawnCompleted.Raise();
    EXPECT_EQ(actor->GetRespawnPosition(), home) << "silent respawns in between use the ordinary point";
    // With the frame above this makes 16, exactly 1 s, and the amount still shows; two more frames
    // reach 1.125 s and it is gone.
    Frames(15);
    EXPECT_EQ(rig.total->text(), "$ 100");
    Frames(2);
    EXPECT_EQ(rig.total->text(), "$ 0");
    EXPECT_FALSE(afk->PayoutInProgress());
    EXPECT_TRUE(afk->IsActive());

    PlayRun();
    EXPECT_EQ(Progress().Wallet(), walletBefore + 200);
    EXPECT_EQ(Progress().AfkTries(), 1);
    EXPECT_EQ(actor->GetRespawnPosition(), afkPoint) << "the next commit swaps the AFK point in again";
}

TEST_F(AfkModeTest, TheLastTryTurnsTheModeOffAfterThePauseAndGivesTheOrdinaryPointBack) {
    SetTries(1);
    afk->ToggleAfk();
    PlayRun();
    // The try is spent at the commit, yet the mode stays on until the payout display is over; 18
    // frames are 1.125 s, just past its end.
    EXPECT_EQ(counter->text(), "0");
    EXPECT_TRUE(afk->IsActive());
    Frames(18);
    EXPECT_FALSE(afk->IsActive());
    EXPECT_EQ(actor->GetRespawnPosition(), home);
    EXPECT_EQ(image->color(), afk->_lockedColor);
    EXPECT_FALSE(ButtonShown()) << "no tries and no rewarded ad ready";
}

TEST_F(AfkModeTest, ARunCommittedWhileAPayoutIsShownWaitsForTheNextCommit) {
    SetTries(5);
    afk->ToggleAfk();
    const int32_t walletBefore = Progress().Wallet();
    PlayRun();
    Frames(2);
    PlayRun();
    EXPECT_EQ(Progress().Wallet(), walletBefore + 100) << "not paid while the first payout shows";
    EXPECT_EQ(Progress().AfkTries(), 4);
    EXPECT_EQ(handler->SessionTotal(), 100) << "its earnings stay in the run";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(20);
    PlayRun();
    // The third run pays its own 100 with the 100 left over from the second: 100 + 200 = 300. One
    // payout costs one try, so two runs paid together take the tries from 4 to 3.
    EXPECT_EQ(Progress().Wallet(), walletBefore + 300);
    EXPECT_EQ(Progress().AfkTries(), 3);
}

TEST_F(AfkModeTest, TheButtonShowsTriesUpToTenAndOffersARefillWhenOneIsReady) {
    struct Case {
        int32_t tries;
        bool rewardReady;
        bool shown;
        const char* count;
        bool badgeShown;
    };
    // 25 tries are displayed as 10, and a ready ad adds no badge while tries remain. With 0 tries
    // the button depends on the ad: hidden without one, shown with the badge and the locked colour
    // when a refill can be had.
    for (const Case c : {Case{25, false, true, "10", false}, Case{4, true, true, "4", false},
                         Case{0, false, false, "0", false}, Case{0, true, true, "0", true}}) {
        facade.provider->ready[AdType::Rewarded] = c.rewardReady;
        Progress().SetAfkTries(c.tries);
        ads->OnRewardReady.Raise();
        EXPECT_EQ(ButtonShown(), c.shown) << c.tries;
        EXPECT_EQ(image->gameObject().activeSelf(), c.shown) << c.tries;
        EXPECT_EQ(counter->text(), c.count) << c.tries;
        EXPECT_EQ(badge->activeSelf(), c.badgeShown) << c.tries;
        EXPECT_EQ(image->color(), c.tries > 0 ? afk->_availableColor : afk->_lockedColor) << c.tries;
    }
}

TEST_F(AfkModeTest, SwitchingOffDuringThePauseGivesThePointBackAtOnce) {
    SetTries(3);
    afk->ToggleAfk();
    PlayRun();
    ASSERT_EQ(actor->GetRespawnPosition(), afkPoint);
    afk->ToggleAfk();
    EXPECT_FALSE(afk->IsActive());
    EXPECT_EQ(actor->GetRespawnPosition(), home);
    // An empty saved point means that nothing is left to restore. The 20 frames that follow
    // outlast the 16 of the payout, so a routine still running would have had time to change the
    // point.
    EXPECT_EQ(afk->SavedRespawnPoint(), nullptr);
    Frames(20);
    EXPECT_EQ(actor->GetRespawnPosition(), home);
    EXPECT_FALSE(afk->PayoutInProgress());
}

TEST_F(AfkModeTest, ARefillNeedsTheRewardAndAnAnswerAfterTheModeIsGoneChangesNothing) {
    facade.provider->ready[AdType::Rewarded] = true;
    SetTries(0);
    // With no tries left the toggle asks for a rewarded ad and leaves the mode off; a true answer
    // then sets the tries to 10 and switches the mode on.
    afk->ToggleAfk();
    ASSERT_EQ(facade.Count("ShowRewarded afk_refill"), 1);
    facade.provider->boolAnswer(false);
    EXPECT_EQ(Progress().AfkTries(), 0);
    EXPECT_FALSE(afk->IsActive());

    afk->ToggleAfk();
    facade.provider->boolAnswer(true);
    EXPECT_EQ(Progress().AfkTries(), 10);
    EXPECT_NE(StoredText("PlayerData").find("\"AfkTries\":10"), std::string::npos);
    EXPECT_TRUE(afk->IsActive());
    EXPECT_EQ(actor->GetRespawnPosition(), home) << "switching on moves nothing";

    afk->ToggleAfk();
    Progress().SetAfkTries(0);
    afk->ToggleAfk();
    // Three requests: the refused one, the granted one, and this one, whose answer comes after the
    // manager is destroyed and so must not refill the tries.
    ASSERT_EQ(facade.Count("ShowRewarded afk_refill"), 3);
    engine::Destroy(&afk->gameObject());
    Frames(1);
    facade.provider->boolAnswer(true);
    EXPECT_EQ(Progress().AfkTries(), 0);
}

TEST_F(AfkModeTest, DisablingOrUnfollowingGivesTheAfkPointBackAndNeverRemembersItAsTheOrdinaryOne) {
    SetTries(5);
    afk->ToggleAfk();
    PlayRun();
    ASSERT_EQ(actor->GetRespawnPosition(), afkPoint);
    // Disabling in the middle of a payout must undo the swap right away, since the payout routine
    // ends with it and cannot do so later.
    afk->gameObject().SetActive(false);
    EXPECT_EQ(actor->GetRespawnPosition(), home);
    EXPECT_EQ(GameFlowManager::ScoringEnabled(), true);
    afk->gameObject().SetActive(true);
    EXPECT_FALSE(afk->PayoutInProgress()) << "the payout routine died with the disable";
    EXPECT_FALSE(afk->IsActive());

    // An actor left at the AFK point (the mode was off when it got there) does not make it the home.
    actor->SetRespawnPosition(afkPoint);
    afk->ToggleAfk();
    PlayRun();
    // The actor's point was already afkPoint when the payout came to swap it in. Saving it as the
    // ordinary one would later restore the AFK point as home, so nothing is saved.
    EXPECT_EQ(afk->SavedRespawnPoint(), nullptr);
    RagdollManager::ActiveRagdollActorChanged.Raise(nullptr);
    EXPECT_EQ(afk->FollowedActor(), nullptr);
    actor->SetRespawnPosition(home);
    RagdollManager::ActiveRagdollActorChanged.Raise(actor);
    Frames(20);
    PlayRun();
    RagdollManager::ActiveRagdollActorChanged.Raise(nullptr);
    EXPECT_EQ(actor->GetRespawnPosition(), home);
}

TEST_F(AfkModeTest, WhenTheRespawnRequestReachesTheModeFirstItPaysAtTheEndOfTheFrame) {
    // The run scoring subscribes to the actor after the mode, so the mode hears the request first.
    handler->SetEnabled(false);
    handler->SetEnabled(true);
    SetTries(2);
    afk->ToggleAfk();
    const int32_t walletBefore = Progress().Wallet();
    PlayRun();
    // When the mode hears the request first, the run is not yet committed and there is nothing to
    // pay out. The payout is marked as in progress at once, and the wallet changes when the frame
    // ends.
    EXPECT_EQ(Progress().Wallet(), walletBefore) << "the fallback waits for the end of the frame";
    EXPECT_TRUE(afk->PayoutInProgress());
    Frames(1);
    EXPECT_EQ(Progress().Wallet(), walletBefore + 100);
    EXPECT_EQ(Progress().AfkTries(), 1);
    EXPECT_EQ(rig.total->text(), "$ 100");
}

} // namespace
