/*
 * Plays whole paid runs to check how a bonus material is lent and taken back. A payout raises the
 * try count, the count picks a tier, and the tier's material replaces the current one on respawn,
 * with the id to go back to kept in the progress. The next payout ends the loan and restores the
 * base, unless the player chose something else in between. The progress is set before Begin, so a
 * test starts from a chosen try count instead of playing up to it.
 */
#include "RoadFixture.h"

#include "engine/core/Log.h"
#include "game/RagDoll/Materials/BonusMaterialController.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/ScoreHandle/FractureHandler.h"

#include <memory>
#include <vector>

namespace {

using namespace Tumblewick;

// The road's hub with two ragdolls, a catalogue of six materials (ids 0..5; 3, 4 and 5 lent for the tiers
// 10, 40 and 200) and the bonus controller. A run here is: turn loose, come to rest with 100 earned, take
// the money on the results screen, and respawn.
class BonusMaterialTest : public game_tests::RoadTest {
protected:
    BonusMaterialTest() {
        roster->_ragdollTemplates.push_back(engine::AssetRef<engine::JsonTemplate>(ragdollTemplate));
        world->BeginBatch();
        holder = engine::GameObject::Create("Materials")->AddComponent<RagdollMaterialsHolder>();
        holder->_materials.emplace();
        // Id and index are equal, so materials[n] is the material with id n; the tests rely on
        // this when they mix ids and pointers.
        for (int id = 0; id < 6; ++id) {
            auto material = std::make_shared<DefaultMaterial>();
            material->_id = id;
            material->_materialName = "Material " + std::to_string(id);
            materials.push_back(material);
            holder->_materials->emplace_back(material);
        }
        controller = engine::GameObject::Create("Bonus")->AddComponent<BonusMaterialController>();
        controller->_ragdollManager = roster;
        controller->_bonus10 = engine::AssetRef<RagdollMaterial>(materials[3]);
        controller->_bonus40 = engine::AssetRef<RagdollMaterial>(materials[4]);
        controller->_bonus200 = engine::AssetRef<RagdollMaterial>(materials[5]);
        world->EndBatch();
    }

    void Begin() { Run(kFrame); }
    [[nodiscard]] RagdollActor* Actor() const { return RagdollManager::GetActiveRagdollActor(); }
    [[nodiscard]] const RagdollMaterial* Current() const { return roster->GetCurrentMaterial(); }
    // One paid run; true when the payout was taken and the ragdoll respawned.
    bool PlayPaidRun() {
        // The earnings are set straight on the handler, after the ragdoll is loose and before the
        // respawn, so the run pays 100 without a fall. Both waits have limits, and the bool lets a
        // test stop with ASSERT_TRUE on a run that got stuck.
        Actor()->EnterRagdollMode();
        Actor()->GetComponent<FractureHandler>()->_sessionEarnings = 100;
        Actor()->Respawn();
        if (!game_tests::StepUntil(*world, [&] { return results.root->gameObject().activeSelf(); }, 2.0, kFrame))
            return false;
        results.close->Press();
        return RunUntil([&] { return !Actor()->ActiveRagdoll(); }, 10.0);
    }
    void Own(int ragdoll, int id) { RagdollMaterialsStore::Instance().SetOwned(ragdoll, id, true); }

    engine::LogCapture log;
    RagdollMaterialsHolder* holder = nullptr;
    std::vector<std::shared_ptr<RagdollMaterial>> materials;
    BonusMaterialController* controller = nullptr;
};

TEST(BonusTiers, EveryTenthTryEarnsATierAndTheLargerMultiplesTheHigherOnes) {
    // The largest tier that divides the try number wins: 120 divides by 10 and 40 but not 200 and
    // gives 40, 400 divides by all three and gives 200, 50 gives 10. A number not divisible by 10,
    // such as 199, gives 0.
    const std::pair<int32_t, int32_t> cases[] = {{10, 10},  {20, 10},  {30, 10},  {50, 10},  {40, 40},
                                                 {80, 40},  {120, 40}, {160, 40}, {200, 200}, {400, 200},
                                                 {11, 0},   {1, 0},    {199, 0}};
    for (const auto& [tries, tier] : cases)
        EXPECT_EQ(BonusMaterialController::TierForTry(tries), tier) << tries;
}

TEST_F(BonusMaterialTest, TheTenthPaidTryLendsTheTierMaterialForOneRunAndTheNextPayoutEndsTheLoan) {
    // One short of the bonus: the paid run makes it 10. Material 2 is owned and worn beforehand,
    // so the id kept for the way back is 2 and cannot be mistaken for the fallback 0.
    Progress().SetTryCount(9);
    Own(0, 2);
    Begin();
    roster->ApplyMaterial(materials[2].get());

    ASSERT_TRUE(PlayPaidRun());
    EXPECT_EQ(Progress().TryCount(), 10);
    EXPECT_EQ(Progress().PendingBonusTier(), 10);
    EXPECT_EQ(Current(), materials[3].get());
    EXPECT_TRUE(Progress().IsBonusApplied());
    EXPECT_EQ(Progress().AppliedBonusTier(), 10);
    EXPECT_EQ(Progress().BaseMaterialIdForRevert(), 2);
    EXPECT_EQ(Progress().SelectedMaterialByRagdoll()->at(0), 3); // the lent material is the selection meanwhile
    EXPECT_TRUE(log.Contains("[KDIAG] [BonusMaterial] Applying bonus on respawn-complete 10 (material=Material 3)"));
    const std::string stored = StoredText(SaveManager::PlayerKey);
    EXPECT_NE(stored.find("\"IsBonusApplied\":true"), std::string::npos) << stored;

    ASSERT_TRUE(PlayPaidRun());
    EXPECT_EQ(Progress().TryCount(), 11);
    EXPECT_EQ(Progress().PendingBonusTier(), 0);
    EXPECT_FALSE(Progress().IsBonusApplied());
    EXPECT_EQ(Progress().AppliedBonusTier(), 0);
    EXPECT_EQ(Current(), materials[2].get());
    EXPECT_EQ(Progress().SelectedMaterialByRagdoll()->at(0), 2);
}

TEST_F(BonusMaterialTest, AMaterialPickedDuringTheLoanStaysWhenTheLoanEnds) {
    Progress().SetTryCount(39);
    Own(0, 1);
    Begin();
    ASSERT_TRUE(PlayPaidRun());
    ASSERT_EQ(Current(), materials[4].get());
    roster->ApplyMaterial(materials[1].get()); // the player's own pick during the loan

    ASSERT_TRUE(PlayPaidRun());
    EXPECT_FALSE(Progress().IsBonusApplied());
    // The current material is no longer the lent one, so ending the loan clears the flag and skips
    // the revert.
    EXPECT_EQ(Current(), materials[1].get());
    EXPECT_FALSE(log.Contains("Reverting to base material"));
}

TEST_F(BonusMaterialTest, AfterASwitchDuringTheLoanTheNewRagdollGetsTheLoanAndThenABaseItOwnsOrItsMaterialZero) {
    Progress().SetTryCount(9);
    Progress().SetPlayerLevel(1);
    Own(0, 2);
    Begin();
    roster->ApplyMaterial(materials[2].get());
    ASSERT_TRUE(PlayPaidRun());

    roster->SwitchTo(1);
    Run(kFrame); // the loan follows at the end of the frame
    EXPECT_EQ(Current(), materials[3].get());
    EXPECT_TRUE(Progress().IsBonusApplied());
    // The id to go back to still comes from ragdoll 0. Ownership is kept per ragdoll, so when the
    // loan ends, id 2 fails for ragdoll 1 and it falls back to 0.
    EXPECT_EQ(Progress().BaseMaterialIdForRevert(), 2);

    ASSERT_TRUE(PlayPaidRun());
    EXPECT_FALSE(Progress().IsBonusApplied());
    EXPECT_EQ(Current(), materials[0].get()); // ragdoll 1 does not own material 2
    EXPECT_EQ(Progress().SelectedMaterialByRagdoll()->at(1), 0);
}

TEST_F(BonusMaterialTest, APendingBonusFromBeforeARestartIsLentOnceTheRagdollExists) {
    // The tier is already pending and no run is played, so the loan must come from startup, once
    // there is a ragdoll to wear it.
    Progress().SetTryCount(200);
    Progress().SetPendingBonusTier(200);
    Begin();
    EXPECT_EQ(Current(), materials[5].get());
    EXPECT_TRUE(Progress().IsBonusApplied());
    EXPECT_EQ(Progress().AppliedBonusTier(), 200);
    EXPECT_EQ(Progress().BaseMaterialIdForRevert(), 0);
    EXPECT_TRUE(log.Contains("ApplyPendingOnStart -> applying bonus 200 (material=Material 5)"));
}

TEST_F(BonusMaterialTest, ARunPaidNothingIsNotATryAndAMissingTierMaterialLendsNothing) {
    controller->_bonus10 = {};
    Progress().SetTryCount(9);
    Begin();
    Actor()->EnterRagdollMode();
    Actor()->Respawn(); // nothing earned: no payout
    ASSERT_TRUE(game_tests::StepUntil(*world, [&] { return results.root->gameObject().activeSelf(); }, 2.0, kFrame));
    results.close->Press();
    ASSERT_TRUE(RunUntil([&] { return !Actor()->ActiveRagdoll(); }, 10.0));
    EXPECT_EQ(Progress().TryCount(), 9);

    ASSERT_TRUE(PlayPaidRun());
    // The tier is recorded from the count, 9 + 1 = 10, even though it has no material; the loan
    // flag stays false, so there is nothing to revert later.
    EXPECT_EQ(Progress().PendingBonusTier(), 10);
    EXPECT_FALSE(Progress().IsBonusApplied());
    EXPECT_EQ(Current(), materials[0].get());
}

} // namespace
