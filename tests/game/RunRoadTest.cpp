#include "RoadFixture.h"

#include "engine/core/Time.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/ScoreHandle/FractureHandler.h"

namespace {

using namespace Tumblewick;
using engine::Vector3;
using game_tests::RoadTest;

float Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

TEST_F(RoadTest, TheSavedRagdollRunsTheWholeRoadOfARunOnRealPhysics) {
    // The saved ragdoll spawns and hangs from the character.
    Run(kFrame);
    RagdollActor* actor = RagdollManager::GetActiveRagdollActor();
    ASSERT_NE(actor, nullptr);
    engine::GameObject* ragdoll = roster->CurrentInstance();
    ASSERT_NE(ragdoll, nullptr);
    FractureHandler* handler = ragdoll->GetComponentInChildren<FractureHandler>(true);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(flow->FollowedHandler(), handler);
    EXPECT_EQ(feed->CurrentHandler(), handler);
    EXPECT_LT(Distance(ragdoll->transform().position(), anchor->position()), 0.01f);
    EXPECT_EQ(actor->GetRespawnPosition(), spawnRoot);

    // A start zone around the puppet releases it and turns scoring on; the first run is recorded once.
    RagdollTrigger* zone = StartZone(anchor->position());
    ASSERT_TRUE(RunUntil([&] { return actor->ActiveRagdoll(); }, 0.2));
    engine::Destroy(&zone->gameObject()); // or the puppet would be released again the moment it is back
    EXPECT_TRUE(GameFlowManager::ScoringEnabled());
    EXPECT_TRUE(save->TechnicalData->FirstRunDone());
    EXPECT_TRUE(save->TutorialData->FirstTutorialStep());
    EXPECT_EQ(analytics.Count("{\"First run\": done}"), 1);
    EXPECT_TRUE(feedRoot->gameObject().activeSelf());

    // It falls; bones break on the floor and the feed shows chips and the run total.
    ASSERT_TRUE(RunUntil([&] { return handler->SessionTotal() > 0; }, 2.0));
    EXPECT_EQ(feedTotal->text(), "$ " + std::to_string(handler->SessionTotal()));
    ASSERT_GE(feedRows->childCount(), 1);
    engine::Transform* firstChip =
        feedRows->GetChild(0)->childCount() > 0 ? feedRows->GetChild(0)->GetChild(0) : nullptr;
    ASSERT_NE(firstChip, nullptr);
    engine::Text* chipLabel = firstChip->gameObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(chipLabel, nullptr);
    EXPECT_EQ(chipLabel->text().front(), '$');

    // It comes to rest; the run commits and the game pauses on the results screen.
    ASSERT_TRUE(RunUntil([&] { return results.root->gameObject().activeSelf(); }, 10.0));
    const int32_t earned = handler->SessionTotal();
    ASSERT_GT(earned, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(GameFlowManager::ScoringEnabled());
    EXPECT_EQ(results.totalText->text(), "RESULT: " + ResultsPanel::FormatTotalValue(earned));
    int32_t perBone = 0;
    for (engine::Text* part : results.parts)
        perBone += std::stoi(part->text().substr(1));
    EXPECT_EQ(perBone, earned);
    EXPECT_FALSE(feedRoot->gameObject().activeSelf());

    // Paused: the ragdoll stays frozen where it lay while the pointer sweeps on real time.
    const Vector3 frozenAt = ragdoll->transform().position();
    const float pointerX = results.pointer->_pointer->anchoredPosition().x;
    Run(0.5);
    EXPECT_EQ(ragdoll->transform().position(), frozenAt);
    EXPECT_NE(results.pointer->_pointer->anchoredPosition().x, pointerX);

    // The player stops the pointer and confirms; the rewarded advertisement succeeds a moment later.
    results.pointer->_stopButton->Press();
    const int32_t multiplier = results.pointer->CurrentMultiplier();
    results.confirm->Press();
    ASSERT_EQ(ads.placements, std::vector<std::string>{"result_multiplier"});
    Run(0.2);
    ads.Answer(true);
    const int32_t payout = multiplier >= 2 ? earned * multiplier : earned;
    ASSERT_TRUE(RunUntil([&] { return !results.root->gameObject().activeSelf(); }, 4.0));

    // Paid into the wallet and the lifetime total, both saved; time runs again.
    EXPECT_EQ(Progress().Wallet(), payout);
    EXPECT_EQ(Progress().TotalMoney(), payout);
    EXPECT_NE(StoredText("PlayerData").find("\"Wallet\":" + std::to_string(payout)), std::string::npos);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(handler->SessionTotal(), 0);
    EXPECT_EQ(analytics.Count("{\"First finish\": done}"), 1);

    // Only now does the respawn routine bring the ragdoll back to the character.
    ASSERT_TRUE(RunUntil([&] { return !actor->ActiveRagdoll(); }, 2.0));
    Run(0.1);
    EXPECT_LT(Distance(ragdoll->transform().position(), anchor->position()), 0.05f);
    EXPECT_LT(Distance(player->transform().position(), spawnRoot->position()), 0.05f);
    EXPECT_FALSE(actor->ActiveRagdoll());
    EXPECT_FALSE(InputLocks::MovementLocked());
}

} // namespace
