/*
 * Counts confirmed payouts as tries and lends the player a bonus material when the count reaches a
 * multiple of 10. The payout stores a pending tier, the next completed respawn puts the material
 * on, and the payout after that ends the loan. Follow ties these steps to the active actor and its
 * fracture handler. The loan's state lives in the saved progress, so a check at the end of the
 * frame after an actor change can resume a loan or start a pending one.
 */
#include "game/RagDoll/Materials/BonusMaterialController.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SavedRecords.h"
#include "game/ScoreHandle/FractureHandler.h"

#include <string>

namespace Tumblewick {
namespace {

void SaveProgress() {
    if (SaveManager* save = SaveManager::Instance())
        save->SavePlayerProgressData();
}

// Null matches nothing, not even another null, so an unset bonus material is never taken for the
// one being worn. Two objects with the same id do match.
bool SameMaterial(const RagdollMaterial* a, const RagdollMaterial* b) {
    return a && b && (a == b || a->Id() == b->Id());
}

} // namespace

void BonusMaterialController::RegisterFields(engine::FieldRegistry<BonusMaterialController>& r) {
    using B = BonusMaterialController;
    r.Field("_ragdollManager", &B::_ragdollManager)
        .Field("_bonus10", &B::_bonus10)
        .Field("_bonus40", &B::_bonus40)
        .Field("_bonus200", &B::_bonus200)
        .Field("_debugLogs", &B::_debugLogs)
        .Field("_materialsHolder", &B::_materialsHolder);
}

// The largest tier is tested first because multiples of 200 also divide by 40 and 10: 200 gives
// 200, 80 gives 40, 30 gives 10 and 37 gives 0. Zero would give 200, but the caller passes the
// count after adding one.
int32_t BonusMaterialController::TierForTry(int32_t tryCount) {
    if (tryCount % 200 == 0)
        return 200;
    if (tryCount % 40 == 0)
        return 40;
    if (tryCount % 10 == 0)
        return 10;
    return 0;
}

// Null for an unknown tier, 0 included, or an unset slot; callers then lend nothing.
const RagdollMaterial* BonusMaterialController::MaterialForTier(int32_t tier) const {
    switch (tier) {
    case 200:
        return _bonus200.Get();
    case 40:
        return _bonus40.Get();
    case 10:
        return _bonus10.Get();
    default:
        return nullptr;
    }
}

void BonusMaterialController::Debug(const std::string& line) const {
    if (_debugLogs)
        engine::Log(line);
}

void BonusMaterialController::OnEnable() {
    // Subscribing covers later changes only, so the actor that is already active is followed by
    // hand.
    RagdollManager::ActiveRagdollActorChanged.Add(this, &BonusMaterialController::OnActiveActorChanged);
    Follow(RagdollManager::GetActiveRagdollActor());
}

void BonusMaterialController::OnDisable() {
    RagdollManager::ActiveRagdollActorChanged.Remove(this, &BonusMaterialController::OnActiveActorChanged);
    Unfollow();
}

void BonusMaterialController::OnActiveActorChanged(RagdollActor* actor) {
    Follow(actor);
}

// The actor and the handler are checked separately because the handler may sit outside the actor's
// hierarchy and either may already be gone. Clearing both references makes a repeated call
// harmless.
void BonusMaterialController::Unfollow() {
    if (RagdollActor* old = _actor.Get()) {
        old->ActiveRagdollStateChanged.Remove(this, &BonusMaterialController::OnRagdollStateChanged);
        old->RespawnCompleted.Remove(this, &BonusMaterialController::OnRespawnCompleted);
    }
    if (FractureHandler* handler = _fractureHandler.Get())
        handler->PayoutConfirmed.Remove(this, &BonusMaterialController::OnPayoutConfirmed);
    _actor = {};
    _fractureHandler = {};
}

void BonusMaterialController::Follow(RagdollActor* actor) {
    Debug("[KDIAG] [BonusMaterial] ActiveActorChanged: new=" + (actor ? actor->gameObject().Name() : "<null>"));
    // Following the same actor again would subscribe twice and count one payout as two tries.
    if (actor == _actor.Get())
        return;
    Unfollow();
    _actor = actor;
    if (actor) {
        actor->ActiveRagdollStateChanged.Add(this, &BonusMaterialController::OnRagdollStateChanged);
        actor->RespawnCompleted.Add(this, &BonusMaterialController::OnRespawnCompleted);
        _fractureHandler = FindFractureHandler(*actor);
        if (!_materialsHolder)
            _materialsHolder = engine::FindObjectOfType<RagdollMaterialsHolder>(true);
        if (FractureHandler* handler = _fractureHandler.Get()) {
            handler->PayoutConfirmed.Add(this, &BonusMaterialController::OnPayoutConfirmed);
            Debug("[KDIAG] [BonusMaterial] Subscribed to PayoutConfirmed on FractureHandler=" +
                  handler->gameObject().Name());
        } else if (_debugLogs) {
            engine::LogWarning("[KDIAG] [BonusMaterial] FractureHandler not found under actor; TryCount will not increment.");
        }
    }
    // Keeps one wait pending at a time: a second actor change in the same frame replaces the first
    // wait.
    if (_startupLending)
        StopCoroutine(_startupLending);
    _startupLending = StartCoroutine(ApplyPendingAtEndOfFrame());
}

// Widens the search step by step: the actor's children, then everything under its root, then the
// scene. The nearest handler wins, and null is possible.
FractureHandler* BonusMaterialController::FindFractureHandler(RagdollActor& actor) const {
    if (FractureHandler* handler = actor.GetComponentInChildren<FractureHandler>(true))
        return handler;
    if (FractureHandler* handler = actor.transform().root().gameObject().GetComponentInChildren<FractureHandler>(true)) {
        Debug("[KDIAG] [BonusMaterial] FractureHandler resolved via root: " + handler->gameObject().Name());
        return handler;
    }
    FractureHandler* handler = engine::FindObjectOfType<FractureHandler>(true);
    Debug("[KDIAG] [BonusMaterial] FractureHandler resolved via scene search: " +
          (handler ? handler->gameObject().Name() : std::string("<null>")));
    return handler;
}

void BonusMaterialController::OnRagdollStateChanged(bool isActive) {
    Debug(engine::Format("[KDIAG] [BonusMaterial] RagdollStateChanged isActive={0}", isActive));
}

// Falls back to 0 without a manager or a current material; callers store the result as the id to
// go back to.
int32_t BonusMaterialController::CurrentMaterialId() const {
    const RagdollMaterial* current = _ragdollManager ? _ragdollManager->GetCurrentMaterial() : nullptr;
    return current ? current->Id() : 0;
}

void BonusMaterialController::OnPayoutConfirmed(int32_t payout) {
    PlayerProgressData* progress = SavedProgress();
    if (!progress)
        return;
    const int32_t before = progress->TryCount();
    const int32_t count = before + 1;
    progress->SetTryCount(count);
    // Overwritten on each payout, so a tier waits only until the next one: going from try 9 to 10
    // stores 10, and going from 10 to 11 stores 0.
    progress->SetPendingBonusTier(TierForTry(count));
    Debug(engine::Format("[KDIAG] [BonusMaterial] PayoutConfirmed: payout={0}, try {1} -> {2}, pending={3}", payout,
                         before, count, progress->PendingBonusTier()));
    SaveProgress();
    // Comes after the new pending tier is stored; EndLoan clears only the applied fields, so that
    // tier survives for the next respawn.
    if (progress->IsBonusApplied())
        EndLoan();
}

// The player's own material comes back only while the lent one is still on: a material picked or won
// during the loan stays. The base id belongs to the ragdoll the loan began on; another ragdoll that does
// not own it gets its material 0 instead.
void BonusMaterialController::EndLoan() {
    PlayerProgressData* progress = SavedProgress();
    RagdollManager* roster = _ragdollManager.Get();
    if (roster && _materialsHolder) {
        const RagdollMaterial* lent = MaterialForTier(progress->AppliedBonusTier());
        if (SameMaterial(roster->GetCurrentMaterial(), lent)) {
            int32_t baseId = progress->BaseMaterialIdForRevert();
            // A negative ragdoll index is checked as ragdoll 0.
            if (!RagdollMaterialsStore::Instance().IsOwned(std::max(0, progress->CurrentRagdollIndex()), baseId))
                baseId = 0;
            if (const RagdollMaterial* base = _materialsHolder->GetById(baseId)) {
                Debug(engine::Format("[KDIAG] [BonusMaterial] Reverting to base material id={0}", baseId));
                roster->ApplyMaterial(base);
            }
        }
    }
    // Cleared even when no material was swapped back; otherwise OnRespawnCompleted would keep
    // refusing to lend.
    progress->SetIsBonusApplied(false);
    progress->SetAppliedBonusTier(0);
    SaveProgress();
}

void BonusMaterialController::OnRespawnCompleted() {
    Debug("[KDIAG] [BonusMaterial] RespawnCompleted");
    PlayerProgressData* progress = SavedProgress();
    // The applied check matters when the player respawns again during a loan: without it the lent
    // material would be recorded as the player's own.
    if (!progress || progress->PendingBonusTier() <= 0 || progress->IsBonusApplied())
        return;
    // Has to be read before Lend, which replaces the current material.
    progress->SetBaseMaterialIdForRevert(CurrentMaterialId());
    const int32_t tier = progress->PendingBonusTier();
    const RagdollMaterial* material = MaterialForTier(tier);
    if (!material || !_ragdollManager)
        return;
    Debug(engine::Format("[KDIAG] [BonusMaterial] Applying bonus on respawn-complete {0} (material={1})", tier,
                         material->MaterialName()));
    Lend(*material, tier);
}

// Callers must have checked the progress record and the ragdoll manager, as neither is tested
// here. The pending tier is left as it is; the applied flag is what stops a second loan on
// respawn.
void BonusMaterialController::Lend(const RagdollMaterial& material, int32_t tier) {
    PlayerProgressData* progress = SavedProgress();
    _ragdollManager->ApplyMaterial(&material);
    progress->SetIsBonusApplied(true);
    progress->SetAppliedBonusTier(tier);
    SaveProgress();
}

engine::Routine BonusMaterialController::ApplyPendingAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    // Dropped before the work starts, so a later Follow does not try to stop a routine that has
    // already run.
    _startupLending = {};
    ApplyPendingOnStart();
}

void BonusMaterialController::ApplyPendingOnStart() {
    PlayerProgressData* progress = SavedProgress();
    if (!progress)
        return;
    int32_t tier = 0;
    // A loan on record is put back on without touching the stored base id, since the material worn
    // now need not be the one the loan replaced. If the applied tier is 0, the pending one serves:
    // applied 0 with pending 40 lends tier 40.
    if (progress->IsBonusApplied()) {
        tier = progress->AppliedBonusTier() > 0 ? progress->AppliedBonusTier() : progress->PendingBonusTier();
    } else {
        if (progress->PendingBonusTier() <= 0)
            return;
        progress->SetBaseMaterialIdForRevert(CurrentMaterialId());
        tier = progress->PendingBonusTier();
    }
    const RagdollMaterial* material = MaterialForTier(tier);
    if (!material || !_ragdollManager)
        return;
    Debug(engine::Format("[KDIAG] [BonusMaterial] ApplyPendingOnStart -> applying bonus {0} (material={1})", tier,
                         material->MaterialName()));
    Lend(*material, tier);
}

} // namespace Tumblewick
