/*
 * Drives the roster that spawns, replaces and launches ragdolls, plus the level gate, the respawn
 * zone and the start zone that act on them. Most tests call Begin() early, because the roster has
 * no instance until a frame has run, and what a test sets before that call shapes the first spawn.
 * Actor() and PelvisCollider() look the ragdoll up afresh at each call, so they follow a switch
 * instead of keeping an old pointer. Triggers are entered by calling OnTriggerEnter directly,
 * while Run and RunUntil advance time for cooldowns and respawn routines.
 */
#include "RoadFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/OutlineSettings.h"
#include "game/Environment/LevelGate.h"
#include "game/Environment/RagdollRespawnTrigger.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/ScoreHandle/FractureHandler.h"

namespace {

using namespace Tumblewick;
using game_tests::RoadTest;

class RosterTest : public RoadTest {
protected:
    // The event is static and the lambda captures this, so the subscription is tied to the
    // roster's game object. It is made before the first frame, which is why the publishes of the
    // first spawn are recorded too.
    RosterTest() {
        RagdollManager::ActiveRagdollActorChanged.Add([this](RagdollActor* a) { published.push_back(a); },
                                                      &roster->gameObject());
    }
    // The first frame: the roster spawns the saved ragdoll.
    void Begin() { Run(kFrame); }
    RagdollActor* Actor() const { return RagdollManager::GetActiveRagdollActor(); }
    // Dereferences both the instance and its root collider without a check, so call it only after
    // Begin() has spawned a ragdoll.
    engine::Collider& PelvisCollider() const {
        return *roster->CurrentInstance()->GetComponent<engine::Collider>();
    }
    // The template has an actor on its root but no FractureHandler. The fixture member keeps a
    // shared reference to it for the whole test.
    engine::AssetRef<engine::JsonTemplate> BrokenTemplate() {
        broken = game_tests::TemplateFrom("Broken.json", R"({"root": {"name": "NoScoring",
            "components": [{"type": "RagdollActor", "fields": {"_debugLogs": false}}]}})");
        return engine::AssetRef<engine::JsonTemplate>(broken);
    }

    // Raw pointers in order of publication. After a switch they may refer to a destroyed actor, so
    // compare them but do not dereference them.
    std::vector<RagdollActor*> published;
    std::shared_ptr<engine::JsonTemplate> broken;
};

TEST_F(RosterTest, AtStartTheSavedRagdollIsSpawnedWiredAndPublishedTwice) {
    Begin();
    ASSERT_NE(Actor(), nullptr);
    // Comparing whole vectors checks the count and also that both publishes carried the same
    // actor.
    EXPECT_EQ(published, (std::vector<RagdollActor*>{Actor(), Actor()}));
    EXPECT_EQ(roster->CurrentIndex(), 0);
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 0);
    EXPECT_TRUE(RagdollMaterialsStore::Instance().IsOwnedForCurrent(0));
    EXPECT_FLOAT_EQ(anchor->localPosition().y, 1.5f); // no ragdoll info: the default height
    EXPECT_FLOAT_EQ(anchor->localPosition().z, -1.0f);

    roster->SwitchTo(0); // the current index: nothing
    EXPECT_EQ(published.size(), 2u);
}

// A save naming no ragdoll of ours (a later build's, or a damaged one) leaves the hub empty and says why.
class RosterSavedIndexTest : public RosterTest, public testing::WithParamInterface<int32_t> {};

TEST_P(RosterSavedIndexTest, BeyondTheTemplatesLeavesTheHubEmptyWithAWarning) {
    // The saved index must be in place before Begin(), because the first frame acts on it.
    Progress().SetCurrentRagdollIndex(GetParam());
    engine::LogCapture log;
    Begin();
    EXPECT_EQ(roster->CurrentInstance(), nullptr);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(roster->CurrentIndex(), -1);
    // The number is part of the searched text: for the parameter -2 the log must hold
    // "CurrentRagdollIndex -2" exactly once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CurrentRagdollIndex " + std::to_string(GetParam())), 1)
        << "the bad saved value is not named";
}

// 3 lies past the last template and -2 below the first. -2 also differs from the -1 an empty
// roster reports, so echoing the saved value back would fail the test.
INSTANTIATE_TEST_SUITE_P(PastEitherEnd, RosterSavedIndexTest, testing::Values(3, -2));

TEST_F(RosterTest, ARagdollInfoSetsTheHangingHeight) {
    auto info = std::make_shared<RagdollActorInfo>();
    info->AttachAnchorHeightY = 2.0f;
    // One info at index 0 goes with the ragdoll at index 0; its 2.0 replaces the default height of
    // 1.5.
    roster->_actorInfos = {engine::AssetRef<RagdollActorInfo>(info)};
    Begin();
    EXPECT_FLOAT_EQ(anchor->localPosition().y, 2.0f);
    EXPECT_NEAR(roster->CurrentInstance()->transform().position().y, 2.0f, 1e-4f);
}

TEST_F(RosterTest, ABrokenTemplateIsAnErrorButScoringIsSwitchedOffAllTheSame) {
    // Appended behind the fixture's own template, so the broken one gets index 1.
    roster->_ragdollTemplates.push_back(BrokenTemplate());
    Begin();
    // Scoring is turned on first; otherwise the false expected below would hold even if the switch
    // left it alone.
    GameFlowManager::SetScoringEnabled(true);
    engine::LogCapture log;
    roster->SwitchTo(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "lacks a FractureHandler"), 1);
    EXPECT_FALSE(GameFlowManager::ScoringEnabled());
    // The failed switch does not move the index, although the old instance is not kept.
    EXPECT_EQ(roster->CurrentIndex(), 0);
    Run(kFrame);
    EXPECT_EQ(Actor(), nullptr) << "the old instance is gone; its actor counts as none";
    EXPECT_FALSE(roster->TryTriggerJump());
}

TEST_F(RosterTest, ReplacingALooseRagdollGivesTheCameraBackToTheCharacter) {
    // The same template a second time makes index 1 valid, so the switch replaces the instance
    // with one of the same build.
    roster->_ragdollTemplates.push_back(engine::AssetRef<engine::JsonTemplate>(ragdollTemplate));
    Begin();
    Actor()->EnterRagdollMode();
    EXPECT_NE(camera->FollowTransform(), &character->transform());
    roster->SwitchTo(1);
    Run(kFrame);
    EXPECT_EQ(camera->FollowTransform(), &character->transform());
    EXPECT_FALSE(InputLocks::MovementLocked()); // the destroyed actor gave its lock back
    // The run flow has to move to the new instance's handler, or commits of the new ragdoll would
    // not reach the results screen.
    EXPECT_EQ(flow->FollowedHandler(), roster->CurrentInstance()->GetComponent<FractureHandler>());
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 1);
}

TEST_F(RosterTest, JumpNeedsALooseRagdollAndWaitsForItsCooldownOnGameTime) {
    Begin();
    EXPECT_FALSE(roster->TryTriggerJump()); // a puppet: no jump and no cooldown
    // Progress runs from 0 just after a jump to 1 when ready, so a refused jump leaves it at 1.
    EXPECT_FLOAT_EQ(roster->JumpCooldownProgress01(), 1.0f);
    Actor()->_enableAutoRespawn = false; // it would come to rest and commit long before the cooldown ends
    Actor()->EnterRagdollMode();
    EXPECT_TRUE(roster->TryTriggerJump());
    EXPECT_FLOAT_EQ(roster->JumpCooldownProgress01(), 0.0f);
    EXPECT_FALSE(roster->TryTriggerJump());
    Run(5.0);
    // 5 s giving 0.5 means a cooldown of 10 s. The tolerance of 0.01 allows for 0.1 s of frame
    // rounding.
    EXPECT_NEAR(roster->JumpCooldownProgress01(), 0.5f, 0.01f);
    // With the time scale at 0 another 5 s of frames must not move the progress. The last 5.1 s
    // then bring game time to 10.1 s, just past the cooldown.
    engine::Time::SetTimeScale(0.0f);
    Run(5.0);
    EXPECT_NEAR(roster->JumpCooldownProgress01(), 0.5f, 0.01f);
    engine::Time::SetTimeScale(1.0f);
    Run(5.1);
    EXPECT_TRUE(roster->TryTriggerJump());
}

TEST_F(RosterTest, ApplyMaterialReachesTheHandlerAndTintsTheOutline) {
    roster->_outlineSettings = std::make_shared<engine::OutlineSettings>();
    engine::LogCapture log;
    roster->ApplyMaterial(nullptr); // no instance yet: skipped quietly
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    Begin();
    auto gold = std::make_shared<DefaultMaterial>();
    // A copy, so that the colour set next does not change the shared default material for other
    // users.
    gold->_visualMaterial = engine::Material::CopyOf(*engine::Material::DefaultLit());
    gold->_visualMaterial->SetColor(engine::Color(1, 0.8f, 0, 1));
    // The handler is given a raw pointer; the local shared_ptr keeps the material alive through
    // the checks below.
    roster->ApplyMaterial(gold.get());
    EXPECT_EQ(roster->GetCurrentMaterial(), gold.get());
    EXPECT_EQ(roster->_outlineSettings->color(), engine::Color(1, 0.8f, 0, 1));
}

TEST_F(RosterTest, LevelGateSendsALowLevelRagdollBackOnceAndOpensForAHighEnoughOne) {
    Begin();
    engine::GameObject* gateObject = engine::GameObject::Create("GateBars");
    auto* gate = engine::GameObject::Create("Gate")->AddComponent<LevelGate>();
    gate->_gateObject = gateObject;
    // With the player at level 1 the gate refuses, so entering it asks for a respawn instead of
    // hiding the bars.
    gate->_targetLevel = 2;
    Progress().SetPlayerLevel(1);
    int commits = 0;
    Actor()->RespawnTriggered.Add([&] { ++commits; }, &gate->gameObject());
    Actor()->EnterRagdollMode();
    gate->OnTriggerEnter(PelvisCollider());
    Run(1.0);
    gate->OnTriggerEnter(PelvisCollider()); // within the 3 s: the same request
    // 1.0 + 2.1 = 3.1 s after the first entry, just past the 3 s wait. Had the second entry
    // restarted the wait, it would end at 4.0 s and the count would still be 0.
    Run(2.1);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(gateObject->activeSelf());
    Run(8.0); // the results screen opened: confirm it so the routine can finish
    results.close->Press();
    ASSERT_TRUE(RunUntil([&] { return !Actor()->ActiveRagdoll(); }, 2.0));

    // The ragdoll is a puppet again by now, and the gate opens for it as well.
    Progress().SetPlayerLevel(2); // equal to the gate's level: it opens and stays open
    gate->OnTriggerEnter(PelvisCollider());
    EXPECT_FALSE(gateObject->activeSelf());
    // A second entry must leave the bars hidden rather than toggle them back.
    gate->OnTriggerEnter(PelvisCollider());
    EXPECT_FALSE(gateObject->activeSelf());
}

TEST_F(RosterTest, RespawnZoneReturnsSilentlyAtMostEveryCooldownAndKeepsItsPoint) {
    Begin();
    auto* zone = engine::GameObject::Create("RespawnZone")->AddComponent<RagdollRespawnTrigger>();
    engine::Transform* checkpoint = &engine::GameObject::Create("Checkpoint")->transform();
    checkpoint->SetPosition({5, 0, 5});
    zone->_spawnPoint = checkpoint;
    // Fetched after Begin(), since the handler belongs to the spawned instance. The pointer stays
    // usable here because the test does not switch ragdolls.
    FractureHandler* handler = roster->CurrentInstance()->GetComponent<FractureHandler>();
    int commits = 0;
    handler->SessionCommitted.Add([&](int32_t) { ++commits; }, &zone->gameObject());

    zone->OnTriggerEnter(PelvisCollider()); // a puppet, and the zone wants a loose ragdoll
    // A refused entry must not move the respawn point either.
    EXPECT_EQ(Actor()->GetRespawnPosition(), spawnRoot);
    Actor()->EnterRagdollMode();
    GameFlowManager::SetScoringEnabled(true);
    // Written straight into the field to have a known amount at stake without breaking bones.
    handler->_sessionEarnings = 120;
    zone->OnTriggerEnter(PelvisCollider());
    EXPECT_EQ(Actor()->GetRespawnPosition(), checkpoint);
    EXPECT_TRUE(Actor()->IsRespawning());
    // No results screen has to be confirmed here, unlike at the level gate: the return raises no
    // commit, so the routine finishes by itself.
    ASSERT_TRUE(RunUntil([&] { return !Actor()->ActiveRagdoll(); }, 2.0));
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(handler->SessionTotal(), 120); // kept for the next committed run
    EXPECT_TRUE(GameFlowManager::ScoringEnabled());

    zone->_requireActiveRagdoll = false; // now a walking puppet is returned too, once per 0.2 s
    zone->_cooldown = 0.2f;
    zone->OnTriggerEnter(PelvisCollider());
    EXPECT_TRUE(Actor()->IsRespawning());
    // Half of the 0.2 s cooldown; the respawn itself may take longer and is waited for separately.
    Run(0.1);
    ASSERT_TRUE(RunUntil([&] { return !Actor()->IsRespawning(); }, 2.0));
}

TEST_F(RosterTest, WithoutASaveLayerTheGateAndTheStartZoneWarnAndDoNothing) {
    Begin();
    auto* gate = engine::GameObject::Create("Gate")->AddComponent<LevelGate>();
    // Created while the save still exists and far from the ragdoll, so the direct call below is
    // what enters it.
    RagdollTrigger* zone = StartZone({20, 20, 20});
    // Destroyed after Begin(), because the spawn itself needs the saved index.
    engine::Destroy(save);
    engine::LogCapture log;
    gate->OnTriggerEnter(PelvisCollider());
    zone->OnTriggerEnter(PelvisCollider());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[LevelGate]"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[RagdollTrigger]"), 1);
    // The start zone did not release the puppet, and the gate left no respawn request waiting.
    EXPECT_FALSE(Actor()->ActiveRagdoll());
    EXPECT_FALSE(Actor()->RespawnPending());
}

} // namespace
