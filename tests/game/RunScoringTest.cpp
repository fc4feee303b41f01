/*
 * Checks how broken bones become money. Break() feeds a bone an impact, and the handler multiplies
 * the economy's base reward by the material's factor, adds it to the per-kind maps and the run
 * total, and raises events that the fixture records. Raising the actor's RespawnTriggered commits
 * the run, which reports a final total but keeps the earnings; ConfirmPayout and the silent calls
 * are what end it. Fractures count only while the static scoring switch is on. The recorded lists
 * grow through a test, so some tests clear them before the step they check.
 */
#include "RunFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/RecordingVibrationBridge.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/FrogMaterial.h"
#include "game/RagDoll/Materials/GlassMaterial.h"
#include "game/RagDoll/Materials/RunTotalMultiplierMaterial.h"
#include "game/Utils/VibrationManager.h"

#include <tuple>

namespace {

using namespace Tumblewick;

// Records the handler's events in the order they arrive. Unless a test changes them, the base
// rewards are 100 for the skull, 80 for the rib cage, 60 for an arm bone and 70 for the leg bone,
// and the expected numbers below build on these.
class RunScoringTest : public game_tests::RunTest {
protected:
    RunScoringTest() {
        handler->IntermediateRewardAdded.Add(
            [this](BoneType type, int32_t reward, int32_t total) {
                rewards.emplace_back(type, reward, total);
            },
            ragdoll);
        // The sign tells the two events apart in one list, so the order is checked as well: a
        // commit of 300 must read {-300, 300}.
        handler->BeforeSessionCommit.Add([this](int32_t total) { commits.push_back(-total); }, ragdoll);
        handler->SessionCommitted.Add([this](int32_t total) { commits.push_back(total); }, ragdoll);
        handler->PayoutConfirmed.Add([this](int32_t amount) { payouts.push_back(amount); }, ragdoll);
        // The base fixture leaves scoring off, and without this line no fracture would be
        // rewarded.
        GameFlowManager::SetScoringEnabled(true);
    }
    Bone* Skull() { return bones[0]; }
    // Both arms are of the same kind. This one comes first in the handler's bone list, which
    // decides glass boosts and frog kicks.
    Bone* FirstArm() { return bones[2]; }
    Bone* SecondArm() { return bones[3]; }

    // Kind, reward paid, and the run total after that reward.
    std::vector<std::tuple<BoneType, int32_t, int32_t>> rewards;
    std::vector<int32_t> commits; // BeforeSessionCommit as negative, SessionCommitted as positive
    std::vector<int32_t> payouts;
};

TEST_F(RunScoringTest, GlassBoostsTheFirstHitOfTheFirstBoneOfAKindForTheRagdollsLife) {
    UseMaterial<GlassMaterial>(); // first-hit multiplier 5 for one boosted hit, base multiplier 1
    Break(Skull());
    Break(Skull());
    ASSERT_EQ(rewards.size(), 2u);
    // 100 x 1 x 5 = 500 for the boosted hit; the second hit is past the single boosted one and
    // pays the plain 100.
    EXPECT_EQ(rewards[0], std::make_tuple(BoneType::Skull, 500, 500));
    EXPECT_EQ(rewards[1], std::make_tuple(BoneType::Skull, 100, 600));
    // Ends the run and clears its sums, but not the hit counts of the bones.
    handler->ConfirmPayout(-1);
    Break(Skull()); // a later run with the same ragdoll: the bone's hit count goes on
    EXPECT_EQ(std::get<1>(rewards.back()), 100);

    // The first ArmBone entry stands for the kind: while it has never broken its hit count is 0, no boost.
    Break(SecondArm());
    EXPECT_EQ(std::get<1>(rewards.back()), 60);
    Break(FirstArm()); // its first hit: boosted
    EXPECT_EQ(std::get<1>(rewards.back()), 300);
    Break(SecondArm()); // the first entry has broken exactly once: the other bones get the boost too
    EXPECT_EQ(std::get<1>(rewards.back()), 300);
    EXPECT_EQ(handler->BoneToFracturesCount().at(BoneType::ArmBone), 3);
    // 60 + 300 + 300 = 660, with the unboosted hit included.
    EXPECT_EQ(handler->BoneToRewards().at(BoneType::ArmBone), 660);
}

TEST_F(RunScoringTest, FrogKicksTheKindsFirstBoneUpOnEveryFifthHit) {
    UseMaterial<FrogMaterial>(); // interval 5, force 10
    engine::Rigidbody* first = FirstArm()->Body();
    auto rising = [&] {
        // The bones have no gravity, so upward speed after this step comes from the kick.
        world->StepFrames(1, 0.02);                 // the impulse applies at the next step
        // 10 / 2 = 5 m/s is expected; 4.9 leaves room for small losses.
        const bool up = first->velocity().y > 4.9f; // 10 N s on 2 kg
        // Stopped after each look, or the speed of one kick would be counted again at the next
        // hit.
        first->SetVelocity({0, 0, 0});
        return up;
    };
    // While the first ArmBone has never broken (hit count 0), every fracture of the kind kicks it.
    Break(SecondArm());
    // The second arm broke, yet it is the first arm that rises.
    EXPECT_TRUE(rising());
    Break(SecondArm());
    EXPECT_TRUE(rising());
    std::vector<bool> kicks;
    for (int hit = 1; hit <= 10; ++hit) {
        Break(FirstArm());
        kicks.push_back(rising());
    }
    // True at hits 5 and 10. The two earlier breaks of the second arm do not shift the count,
    // because the first arm's own hits are what matter.
    EXPECT_EQ(kicks, (std::vector<bool>{false, false, false, false, true, false, false, false, false, true}));
}

TEST_F(RunScoringTest, RewardsAreSinglePrecisionProductsRoundedHalfToEven) {
    auto material = UseMaterial<DefaultMaterial>();
    material->_baseScoreMultiplier = 0.5f;
    struct Case {
        int32_t baseReward;
        int32_t paid;
    };
    // The products are 2.5, 3.5, 0.5 and 1.5, all halfway cases, so each goes to the even
    // neighbour: 2, 4, 0 and 2. Plain rounding up would give 3 and 1 for the first and third.
    for (const Case c : {Case{5, 2}, Case{7, 4}, Case{1, 0}, Case{3, 2}}) {
        economy->_baseRewardSkull = c.baseReward;
        // Cleared so that a missing event reads as 0 below, not as the reward of the previous
        // case.
        rewards.clear();
        Break(Skull());
        const int32_t paid = rewards.empty() ? 0 : std::get<1>(rewards.back());
        EXPECT_EQ(paid, c.paid) << "0.5 x " << c.baseReward;
    }
    EXPECT_EQ(handler->SessionTotal(), 8); // the reward of 0 added nothing
    // Four breaks but a count of 3: a fracture that rounds to 0 is left out of the count too.
    EXPECT_EQ(handler->BoneToFracturesCount().at(BoneType::Skull), 3);
}

TEST_F(RunScoringTest, WithScoringOffAFractureDoesNothingAtAll) {
    UseMaterial<FrogMaterial>();
    GameFlowManager::SetScoringEnabled(false);
    Break(SecondArm());
    // An impulse shows in the velocity only after a step, so without this one the last check would
    // prove nothing.
    world->StepFrames(1, 0.02);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(handler->SessionTotal(), 0);
    EXPECT_FLOAT_EQ(FirstArm()->Body()->velocity().y, 0.0f); // no frog kick either
}

// Every fracture while scoring is on ticks the vibrator, rewarded or not, when the settings allow it.
TEST_F(RunScoringTest, FracturesVibrateWhenTheSettingsSaySoAndOnlyWhileScoring) {
    engine::RecordingVibrationBridge bridge;
    engine::SetVibrationBridge(&bridge);
    // The manager's state is static, so it is reset here and again at the end to keep tests apart.
    VibrationManager::ResetForTests();
    struct Case {
        bool vibration, scoring;
        size_t ticks;
    };
    for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        bridge.calls.clear();
        save->SettingsData->SetVibration(c.vibration);
        GameFlowManager::SetScoringEnabled(c.scoring);
        world->StepFrames(1, 0.1); // past the vibration cooldown
        Break(Skull());
        // EXPECT carries on after a failure. An ASSERT would leave the test here and skip the
        // cleanup below, with the global bridge still pointing at a dead local.
        EXPECT_EQ(bridge.calls.size(), c.ticks) << "vibration " << c.vibration << ", scoring " << c.scoring;
    }
    engine::SetVibrationBridge(nullptr);
    VibrationManager::ResetForTests();
}

TEST_F(RunScoringTest, CommitReportsTheFinalTotalTwiceAndKeepsTheRun) {
    struct Case {
        float endMultiplier;
        int32_t finalTotal;
    };
    // 100 x 3 = 300, but 100 x 0.5 still commits 100: an end multiplier below 1 does not reduce
    // the total.
    for (const Case c : {Case{3.0f, 300}, Case{0.5f, 100}}) {
        auto gold = UseMaterial<GoldMaterial>();
        gold->_sessionEndMultiplier = c.endMultiplier;
        Break(Skull());
        commits.clear();
        actor->RespawnTriggered.Raise();
        EXPECT_EQ(commits, (std::vector<int32_t>{-c.finalTotal, c.finalTotal}));
        // The raw earnings stay, not the multiplied total; the multiplier touches only the
        // reported number.
        EXPECT_EQ(handler->SessionTotal(), 100); // kept until paid
        EXPECT_EQ(handler->BoneToRewards().at(BoneType::Skull), 100);
        // Ends the run without a payout event, so the next case starts from 0 again.
        handler->CommitAndResetSilently();
        EXPECT_EQ(handler->SessionTotal(), 0);
        EXPECT_TRUE(payouts.empty());
    }
}

TEST_F(RunScoringTest, ConfirmedPayoutReachesTheWalletAndTheLifetimeTotalAndIsSaved) {
    Break(Skull());
    Break(bones[1]);
    Break(bones[4]); // 100 + 80 + 70
    int dataChanges = 0;
    Progress().DataChanged.Add([&] { ++dataChanges; });
    // Any amount of 0 or more would be taken as the sum to pay; -1 asks for the run's own 100 + 80
    // + 70 = 250.
    handler->ConfirmPayout(-1); // the raw earnings
    EXPECT_EQ(payouts, std::vector<int32_t>{250});
    EXPECT_EQ(Progress().Wallet(), 250);
    EXPECT_EQ(Progress().TotalMoney(), 250);
    EXPECT_EQ(dataChanges, 2); // the wallet once, the lifetime total once
    EXPECT_EQ(handler->SessionTotal(), 0);
    EXPECT_EQ(handler->BoneToRewards().at(BoneType::Skull), 0);
    // Five bones but four kinds, as the arms share an entry. The payout sets the entries to 0 and
    // does not remove them, so at() still finds each kind.
    EXPECT_EQ(handler->BoneToRewards().size(), 4u);
    // Looks in the stored text, not in the live object, so it proves that the payout was written
    // out.
    EXPECT_NE(StoredText("PlayerData").find("\"TotalMoney\":250"), std::string::npos)
        << StoredText("PlayerData");

    Break(Skull());
    handler->ConfirmPayout(0); // pays nothing, raises nothing, but ends the run
    EXPECT_EQ(payouts.size(), 1u);
    EXPECT_EQ(Progress().Wallet(), 250);
    EXPECT_EQ(handler->SessionTotal(), 0);
}

TEST_F(RunScoringTest, SumsSaturateInsteadOfWrapping) {
    // 2147483000 + 1000 would pass the 32-bit limit of 2147483647, so the total stops there, and
    // the second break leaves it there. The per-kind sum starts from 0 and still reaches 2000.
    handler->_sessionEarnings = 2147483000;
    economy->_baseRewardSkull = 1000;
    Break(Skull());
    Break(Skull());
    EXPECT_EQ(handler->BoneToRewards().at(BoneType::Skull), 2000);
    EXPECT_EQ(handler->SessionTotal(), 2147483647);
    EXPECT_EQ(std::get<2>(rewards.back()), 2147483647);
    Progress().SetTotalMoney(2147483600);
    Progress().SetWallet(16777216);
    // An explicit amount is paid as given, whatever the run earned. 2147483600 + 1000 hits the
    // limit in the lifetime total, while the wallet has room for all of it.
    handler->ConfirmPayout(1000);
    EXPECT_EQ(Progress().TotalMoney(), 2147483647);
    EXPECT_EQ(Progress().Wallet(), 16778216); // exact above 2^24
}

TEST_F(RunScoringTest, AfkPayoutInsideBeforeSessionCommitLeavesTheCommittedTotalIntact) {
    UseMaterial<GoldMaterial>(); // end multiplier 3
    int32_t afkPaid = -1;
    // Runs in the middle of the commit and ends the run before SessionCommitted is raised. The
    // final total must therefore be worked out beforehand, as reading the earnings afterwards
    // would give 0.
    handler->BeforeSessionCommit.Add([&](int32_t) { afkPaid = handler->CommitAndPayoutSilently(); }, ragdoll);
    Break(Skull());
    actor->RespawnTriggered.Raise();
    EXPECT_EQ(afkPaid, 300);
    EXPECT_EQ(payouts, std::vector<int32_t>{300});
    EXPECT_EQ(commits.back(), 300); // SessionCommitted still carries the final total
    EXPECT_EQ(handler->SessionTotal(), 0);
    // Paid once: the later SessionCommitted reports 300 but moves no money by itself.
    EXPECT_EQ(Progress().Wallet(), 300);
    EXPECT_EQ(Progress().TotalMoney(), 300);
}

TEST_F(RunScoringTest, ReEnablingZeroesThePerKindMapsButKeepsTheEarnings) {
    Break(Skull());
    handler->SetEnabled(false);
    Break(Skull()); // not heard while disabled
    // Enabling sets the per-kind maps back to 0 and leaves the earnings, so from here the maps may
    // add up to less than the run total.
    handler->SetEnabled(true);
    EXPECT_EQ(handler->SessionTotal(), 100);
    EXPECT_EQ(handler->BoneToRewards().at(BoneType::Skull), 0);
    EXPECT_EQ(handler->BoneToFracturesCount().size(), 4u);
    Break(Skull());
    EXPECT_EQ(handler->SessionTotal(), 200);
    actor->RespawnTriggered.Raise(); // subscribed again exactly once
    // A leftover second subscription would put four entries in this list.
    EXPECT_EQ(commits, (std::vector<int32_t>{-200, 200}));
}

TEST_F(RunScoringTest, WithoutAnEconomyNothingIsEarnedOrPaid) {
    Break(Skull());
    engine::Destroy(&economy->gameObject());
    Break(Skull());
    // Still the 100 from before: with no economy there is no base reward to add.
    EXPECT_EQ(handler->SessionTotal(), 100);
    EXPECT_EQ(handler->CommitAndPayoutSilently(), 100); // returned, not paid
    EXPECT_TRUE(payouts.empty());
    EXPECT_EQ(handler->SessionTotal(), 0);
    // Set by hand, since a fracture can no longer earn anything.
    handler->_sessionEarnings = 50;
    handler->ConfirmPayout(-1);
    EXPECT_TRUE(payouts.empty());
    // The run ends even though nobody could be paid, so the 50 is not carried over.
    EXPECT_EQ(handler->SessionTotal(), 0);
    EXPECT_EQ(Progress().Wallet(), 0);
}

TEST_F(RunScoringTest, EmptyBoneEntriesAreSkippedAndAHandlerWithoutActorWarns) {
    // Created before the batch so that it catches the warning raised while the new handler starts
    // up.
    engine::LogCapture log;
    world->BeginBatch();
    engine::GameObject* loose = engine::GameObject::Create("LooseHandler");
    auto* orphan = loose->AddComponent<FractureHandler>();
    // Empty entries on both sides of the real one show that the loop goes on past a null instead
    // of stopping at it.
    orphan->_bones = {nullptr, bones[0], nullptr};
    world->EndBatch();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No RagdollActor on 'LooseHandler'"), 1);
    Break(Skull());
    // Both handlers listen to the same skull and keep separate totals. The loose one has no
    // material handler, so its reward is the plain 100.
    EXPECT_EQ(orphan->SessionTotal(), 100);
    EXPECT_EQ(handler->SessionTotal(), 100);
}

TEST_F(RunScoringTest, DebugLinesTellTheRewardAndTheCommit) {
    handler->_debugLogs = true;
    UseMaterial<GlassMaterial>();
    // Opened after the material is set, so the captured lines come from the hit and the commit.
    engine::LogCapture log;
    Break(Skull());
    actor->RespawnTriggered.Raise();
    EXPECT_TRUE(log.Contains("[FractureHandler] Bone Skull hit! HitCount: 1"));
    EXPECT_TRUE(log.Contains("[FractureHandler] Glass boosted hit 1/1. Final multiplier: 1 × 5 = 5"));
    EXPECT_TRUE(log.Contains(
        "[FractureHandler] Added reward for Skull: +500 (multiplier: 5.00). Session total: 500"));
    // Glass boosts hits but not the end of the run, so 500 x 1.00 stays 500. The name "Test" is
    // the one UseMaterial gives.
    EXPECT_TRUE(log.Contains(
        "[FractureHandler] Session ended. BaseTotal=500, Material=Test, EndMultiplier=1.00, FinalTotal=500"));
}

} // namespace
