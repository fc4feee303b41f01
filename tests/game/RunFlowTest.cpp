#include "RunFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/UI/ResultsPanel.h"

namespace {

using namespace Tumblewick;

// The run flow follows the ragdoll's run scoring; the results screen has no pointer, so its confirm
// control is offered at once, and no ad facade, so Close is the way to pay.
class RunFlowTest : public game_tests::RunTest {
protected:
    RunFlowTest() {
        world->BeginBatch();
        panel = engine::GameObject::Create("Results")->AddComponent<ResultsPanel>();
        flowObject = engine::GameObject::Create("Flow");
        flow = flowObject->AddComponent<GameFlowManager>();
        flow->_fractureHandler = handler;
        flow->_resultsPanel = panel;
        world->EndBatch();
        panel->Hide();
        GameFlowManager::ScoringEnabledChanged.Add([this](bool on) { scoringChanges.push_back(on); },
                                                   flowObject);
        GameFlowManager::SetScoringEnabled(true);
    }
    ~RunFlowTest() override {
        Stop(); // the flow's disable raises the scoring event while scoringChanges is still alive
        GameFlowManager::SetAfkModeQuery({});
    }

    // A run worth 180 (a skull and a rib cage), then the actor's respawn request.
    void PlayAndCommit() {
        Break(bones[0]);
        Break(bones[1]);
        actor->RespawnTriggered.Raise();
    }
    bool Shown() const { return panel->gameObject().activeSelf(); }

    ResultsPanel* panel = nullptr;
    engine::GameObject* flowObject = nullptr;
    GameFlowManager* flow = nullptr;
    std::vector<bool> scoringChanges;
    engine::LogCapture log;
};

TEST_F(RunFlowTest, CommitPausesOnTheResultsScreenAndCloseCreditsTheTotal) {
    PlayAndCommit();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(GameFlowManager::ScoringEnabled());
    EXPECT_EQ(panel->BaseTotal(), 180);
    Break(bones[0]); // scoring is off between the commit and the payout
    EXPECT_EQ(handler->SessionTotal(), 180);

    panel->OnCloseClicked();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Progress().Wallet(), 180);
    EXPECT_EQ(handler->SessionTotal(), 0);
    EXPECT_FALSE(GameFlowManager::ScoringEnabled()); // until a start zone turns it on again
}

TEST_F(RunFlowTest, TheConfirmCallbackPaysOncePerShowing) {
    PlayAndCommit();
    panel->OnCloseClicked();
    panel->OnCloseClicked(); // the same callback again
    EXPECT_EQ(Progress().Wallet(), 180);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "nothing credited"), 1);

    GameFlowManager::SetScoringEnabled(true);
    Break(bones[4]); // 70
    actor->RespawnTriggered.Raise();
    panel->OnCloseClicked();
    EXPECT_EQ(Progress().Wallet(), 250);
}

TEST_F(RunFlowTest, ConfirmingZeroCreditsNothingButClosesAndUnpauses) {
    actor->RespawnTriggered.Raise(); // an empty run
    EXPECT_TRUE(Shown());
    panel->OnCloseClicked();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Progress().Wallet(), 0);
}

TEST_F(RunFlowTest, AnActiveAfkModeTakesTheCommitOver) {
    bool afkOn = true;
    GameFlowManager::SetAfkModeQuery([&] { return afkOn; });
    PlayAndCommit();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(GameFlowManager::ScoringEnabled());
    afkOn = false; // present but off: the results screen as usual
    actor->RespawnTriggered.Raise();
    EXPECT_TRUE(Shown());
}

TEST_F(RunFlowTest, ACommitWithoutResultsScreenIsAnErrorAndChangesNothing) {
    flow->_resultsPanel = nullptr;
    PlayAndCommit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "without a results screen"), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(GameFlowManager::ScoringEnabled());
    EXPECT_EQ(handler->SessionTotal(), 180);
}

TEST_F(RunFlowTest, ScoringSwitchRaisesOnlyOnChanges) {
    scoringChanges.clear();
    GameFlowManager::SetScoringEnabled(true);
    GameFlowManager::SetScoringEnabled(false);
    GameFlowManager::SetScoringEnabled(false);
    GameFlowManager::SetScoringEnabled(true);
    EXPECT_EQ(scoringChanges, (std::vector<bool>{false, true}));
}

TEST_F(RunFlowTest, FollowsTheHandlerItIsGivenAndAgainAfterADisable) {
    flow->SetFractureHandler(nullptr);
    PlayAndCommit();
    EXPECT_FALSE(Shown()); // the old handler's commits no longer reach the run flow

    flow->SetFractureHandler(handler);
    flow->SetEnabled(false);
    EXPECT_FALSE(GameFlowManager::ScoringEnabled());
    actor->RespawnTriggered.Raise();
    EXPECT_FALSE(Shown());
    flow->SetEnabled(true); // follows the same handler again
    EXPECT_EQ(flow->FollowedHandler(), handler);
    actor->RespawnTriggered.Raise();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(panel->BaseTotal(), 180);
}

} // namespace
