/*
 * Turns bone fractures into a run's earnings and pays them out when the run ends. Each Fractured
 * event reaches HandleFracture, which runs the material's effects, computes a reward and adds it
 * to the session total and the per-kind maps. The actor's RespawnTriggered leads to
 * CommitAndReset, which only announces the final total; the earnings stay until ConfirmPayout, one
 * of the silent commits or ResetSessionData clears them. Paying goes through Credit, which raises
 * the wallet and the lifetime total together. Final totals must be computed before the reset,
 * since they are derived from the session earnings.
 */
#include "game/ScoreHandle/FractureHandler.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "game/Economy/EconomyManager.h"
#include "game/Economy/MoneyMath.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/RagDoll/Materials/FrogMaterial.h"
#include "game/RagDoll/Materials/GlassMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialHandler.h"
#include "game/RagDoll/Materials/RunTotalMultiplierMaterial.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/SavedRecords.h"
#include "game/Sounds/SoundManager.h"
#include "game/Utils/VibrationManager.h"

#include <algorithm>

namespace Tumblewick {

namespace {

// Both the zeroing on enable and the reset walk this list, so a kind left out of it would keep its
// old amounts across runs.
constexpr BoneType AllBoneTypes[] = {BoneType::Skull, BoneType::RibCage, BoneType::ArmBone,
                                     BoneType::LegBone};

// Without a save layer there are no settings, and vibration counts as off.
bool VibrationOn() {
    const SettingsData* settings = SavedSettings();
    return settings && settings->Vibration();
}

BoneAmounts ZeroForEveryType() {
    BoneAmounts amounts;
    for (BoneType type : AllBoneTypes)
        amounts[type] = 0;
    return amounts;
}

} // namespace

void FractureHandler::RegisterFields(engine::FieldRegistry<FractureHandler>& r) {
    using F = FractureHandler;
    r.Field("_bones", &F::_bones)
        .Field("_ragdollActor", &F::_ragdollActor)
        .Field("_debugLogs", &F::_debugLogs)
        .Field("_materialHandler", &F::_materialHandler)
        .Field("_sessionEarnings", &F::_sessionEarnings);
}

// The caller builds the string before the flag is tested, so lines that need formatting check
// _debugLogs themselves first.
void FractureHandler::DebugLog(const std::string& line) const {
    if (_debugLogs)
        engine::Log(line);
}

void FractureHandler::OnEnable() {
    // Records the bones that really got a handler, so OnDisable removes from exactly those even if
    // _bones has changed since.
    _subscribedBones.clear();
    for (const engine::Ref<Bone>& bone : _bones) {
        if (!bone)
            continue;
        bone->Fractured.Add(this, &FractureHandler::HandleFracture);
        _subscribedBones.push_back(bone);
    }
    // An actor set by the designer takes precedence; the parents are searched only when none is
    // set.
    if (!_ragdollActor)
        _ragdollActor = GetComponentInParent<RagdollActor>();
    if (_ragdollActor) {
        _ragdollActor->RespawnTriggered.Add(this, &FractureHandler::CommitAndReset);
        _subscribedActor = _ragdollActor;
        DebugLog("[KDIAG] [FractureHandler] Subscribed to RespawnTriggered on actor=" +
                 _ragdollActor->Name());
    } else {
        engine::LogWarning("[FractureHandler] No RagdollActor on '" + gameObject().Name() +
                           "' or its parents: its runs are never committed.");
    }
    // Puts all four kinds in as keys with 0, so readers find each one before the first fracture.
    _boneToFracturesCount = ZeroForEveryType();
    _boneToRewards = ZeroForEveryType();
}

void FractureHandler::OnDisable() {
    // A bone may have been destroyed since OnEnable; its Ref then tests false and it is skipped.
    for (const engine::Ref<Bone>& bone : _subscribedBones)
        if (bone)
            bone->Fractured.Remove(this, &FractureHandler::HandleFracture);
    _subscribedBones.clear();
    if (RagdollActor* actor = _subscribedActor.Get()) {
        actor->RespawnTriggered.Remove(this, &FractureHandler::CommitAndReset);
        DebugLog("[KDIAG] [FractureHandler] Unsubscribed from RespawnTriggered on actor=" + actor->Name());
    }
    _subscribedActor.Reset();
}

// Null without a handler or without a current material. Callers then skip the material hooks and
// use a multiplier of 1.
const RagdollMaterial* FractureHandler::CurrentMaterial() const {
    return _materialHandler ? _materialHandler->CurrentMaterial() : nullptr;
}

std::string FractureHandler::MaterialNameOrNone() const {
    const RagdollMaterial* material = CurrentMaterial();
    return material ? material->MaterialName() : std::string("(none)");
}

void FractureHandler::HandleFracture(BoneType type) {
    // While scoring is off or no economy exists, the fracture has no effect at all: no sound, no
    // vibration, no material hook.
    EconomyManager* economy = EconomyManager::Instance();
    if (!GameFlowManager::ScoringEnabled() || !economy)
        return;
    // Whichever bone of the kind broke, the first one listed stands for the kind.
    Bone* bone = nullptr;
    for (const engine::Ref<Bone>& entry : _bones)
        if (entry && entry->Type() == type) {
            bone = entry.Get();
            break;
        }
    if (!bone)
        return;
    const int32_t hitCount = bone->HitCount();

    // Sound, vibration and the material's effects come before the reward check, so a fracture
    // worth nothing still triggers them.
    if (SoundManager* sound = SoundManager::Instance())
        sound->InvokeFractureSound();
    if (VibrationOn())
        VibrationManager::Shortest();

    if (_debugLogs)
        engine::Log(
            engine::Format("[FractureHandler] Bone {0} hit! HitCount: {1}", BoneTypeName(type), hitCount));

    if (const RagdollMaterial* material = CurrentMaterial()) {
        material->OnFracture(type, hitCount, this);
        ApplyFrogJump(*material, *bone);
    }

    const int32_t baseReward = economy->ComputeReward(type);
    const float multiplier = GetMaterialMultiplier(hitCount);
    // A base reward of 10 with multiplier 1.5 gives 15.
    const int32_t reward = RoundProductToInt32(multiplier * static_cast<float>(baseReward));
    // Zero and negative rewards both end here, before the counters, so _boneToFracturesCount holds
    // only fractures that earned something.
    if (reward <= 0) {
        if (_debugLogs)
            engine::Log(engine::Format("[FractureHandler] Reward for {0} computed as 0, ignored.",
                                       BoneTypeName(type)));
        return;
    }
    _sessionEarnings = SaturatingAdd(_sessionEarnings, reward);
    _boneToFracturesCount[type] = SaturatingAdd(_boneToFracturesCount[type], 1);
    _boneToRewards[type] = SaturatingAdd(_boneToRewards[type], reward);
    if (_debugLogs)
        engine::Log(engine::Format(
            "[FractureHandler] Added reward for {0}: +{1} (multiplier: {2:F2}). Session total: {3}",
            BoneTypeName(type), reward, multiplier, _sessionEarnings));
    // Raised after the totals are updated, so the third value already includes this reward.
    IntermediateRewardAdded.Raise(type, reward, _sessionEarnings);
}

void FractureHandler::ApplyFrogJump(const RagdollMaterial& material, Bone& bone) const {
    const auto* frog = dynamic_cast<const FrogMaterial*>(&material);
    if (!frog)
        return;
    // Raising the interval to at least 1 prevents a modulo by zero. With 3 the jump comes on hits
    // 3, 6 and 9; with 0 or less it comes on every hit.
    const int32_t interval = std::max(1, frog->JumpInterval());
    const int32_t hitCount = bone.HitCount();
    if (hitCount % interval != 0)
        return;
    engine::Rigidbody* body = bone.Body();
    if (!body)
        return;
    body->AddForce(engine::Vector3::Up() * frog->JumpForce(), engine::ForceMode::Impulse);
    if (_debugLogs)
        engine::Log(engine::Format("[FractureHandler] Frog jump applied. Bone={0}, HitCount={1}, Force={2}",
                                   BoneTypeName(bone.Type()), hitCount, frog->JumpForce()));
}

// Gives the factor for a single hit. The run-total factor is left out here and applied once at the
// end by ComputeFinalPayout.
float FractureHandler::GetMaterialMultiplier(int32_t hitCount) const {
    const RagdollMaterial* material = CurrentMaterial();
    float multiplier = 1.0f;
    if (material) {
        multiplier = material->BaseScoreMultiplier();
        if (_debugLogs)
            engine::Log(engine::Format("[FractureHandler] Material: {0}, HitCount: {1}, BaseMultiplier: {2}",
                                       material->MaterialName(), hitCount, multiplier));
        if (const auto* glass = dynamic_cast<const GlassMaterial*>(material)) {
            if (_debugLogs)
                engine::Log(
                    engine::Format("[FractureHandler] Glass material detected. FirstHitMultiplier: {0}",
                                   glass->FirstHitMultiplier()));
            // With base 2, first-hit factor 1.5 and two boosted hits, hits 1 and 2 give 3.0 and
            // hit 3 falls back to 2.0. A count of 0 gets no boost.
            if (hitCount >= 1 && hitCount <= glass->BoostedHitsCount()) {
                const float boosted = multiplier * glass->FirstHitMultiplier();
                if (_debugLogs)
                    engine::Log(engine::Format(
                        "[FractureHandler] Glass boosted hit {0}/{1}. Final multiplier: {2} × {3} = {4}",
                        hitCount, glass->BoostedHitsCount(), multiplier, glass->FirstHitMultiplier(),
                        boosted));
                return boosted;
            }
            if (_debugLogs)
                engine::Log(engine::Format("[FractureHandler] Glass no boost. Using base multiplier: {0}",
                                           multiplier));
        }
    }
    if (_debugLogs)
        engine::Log(engine::Format("[FractureHandler] Final multiplier: {0}", multiplier));
    return multiplier;
}

float FractureHandler::GetEndOfSessionMultiplier() const {
    // A dynamic_cast of a null pointer yields null, so having no material also ends at 1.
    if (const auto* total = dynamic_cast<const RunTotalMultiplierMaterial*>(CurrentMaterial()))
        return std::max(1.0f, total->SessionEndMultiplier());
    return 1.0f;
}

// Changes nothing, so it can be called repeatedly; earnings of 150 with an end factor of 2 give
// 300. After ResetSessionData it gives 0.
int32_t FractureHandler::ComputeFinalPayout() const {
    return RoundProductToInt32(GetEndOfSessionMultiplier() * static_cast<float>(_sessionEarnings));
}

void FractureHandler::CallSessionEndHook() {
    // The material receives the base earnings, before the end multiplier, so this has to run ahead
    // of any reset.
    if (const RagdollMaterial* material = CurrentMaterial())
        material->OnSessionEnd(_sessionEarnings, this);
}

void FractureHandler::CommitAndReset() {
    CallSessionEndHook();
    // Computed once: a BeforeSessionCommit handler that pays and resets the run (the AFK mode) does not
    // change what SessionCommitted carries.
    const int32_t finalTotal = ComputeFinalPayout();
    if (_debugLogs)
        engine::Log(engine::Format(
            "[FractureHandler] Session ended. BaseTotal={0}, Material={1}, EndMultiplier={2:F2}, "
            "FinalTotal={3}",
            _sessionEarnings, MaterialNameOrNone(), GetEndOfSessionMultiplier(), finalTotal));
    // Listeners of this event run before those of SessionCommitted, and both get the same number.
    // Neither the wallet nor the run's totals are touched by this method itself.
    BeforeSessionCommit.Raise(finalTotal);
    SessionCommitted.Raise(finalTotal);
}

bool FractureHandler::Credit(int32_t amount) {
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy)
        return false;
    SaveManager* save = SaveManager::Instance();
    // Wallet and lifetime total are written in one transaction: a crash between them would part them.
    engine::SaveFile::Batch batch(save ? save->File() : nullptr);
    // The batch lasts until the function returns, so both money changes must stay below its
    // declaration.
    economy->AddMoney(amount);
    // Without a save layer the wallet is still credited and only the lifetime total is skipped;
    // the result is false only when there is no economy.
    if (save && save->PlayerData) {
        PlayerProgressData& progress = *save->PlayerData;
        // The setter raises DataChanged, which writes the record.
        progress.SetTotalMoney(SaturatingAdd(progress.TotalMoney(), amount));
    }
    return true;
}

void FractureHandler::ConfirmPayout(int32_t payoutOverride) {
    // A negative override means the plain session earnings, without the end multiplier. With
    // earnings of 100, -1 pays 100 and 250 pays 250, while 0 pays nothing and still clears the
    // run.
    const int32_t amount = payoutOverride < 0 ? _sessionEarnings : payoutOverride;
    if (amount <= 0 || !EconomyManager::Instance()) {
        DebugLog("[FractureHandler] Confirm payout skipped (payout <= 0 or economy missing).");
        ResetSessionData();
        return;
    }
    if (_debugLogs)
        engine::Log(engine::Format("[FractureHandler] Confirm payout: +{0}", amount));
    Credit(amount);
    if (_debugLogs)
        engine::Log(engine::Format("[KDIAG] [FractureHandler] Invoking PayoutConfirmed: +{0}", amount));
    // Raised before the reset, so handlers can still read the run's earnings and per-kind amounts.
    PayoutConfirmed.Raise(amount);
    ResetSessionData();
}

int32_t FractureHandler::CommitAndPayoutSilently() {
    CallSessionEndHook();
    const int32_t amount = ComputeFinalPayout();
    // Credit is tried only for a positive amount, and PayoutConfirmed follows only if it
    // succeeded. The return value is the computed total in either case.
    if (amount > 0 && Credit(amount)) {
        if (_debugLogs)
            engine::Log(engine::Format("[KDIAG] [FractureHandler] CommitAndPayoutSilently: +{0}", amount));
        PayoutConfirmed.Raise(amount);
    }
    ResetSessionData();
    return amount;
}

// Ends the run without paying: the material hook runs, no event of this class is raised, and the
// earnings are dropped.
void FractureHandler::CommitAndResetSilently() {
    CallSessionEndHook();
    if (_debugLogs)
        engine::Log(engine::Format("[KDIAG] [FractureHandler] Silent commit. BaseTotal={0}, Material={1}, "
                                   "EndMultiplier={2:F2}, FinalTotal={3}",
                                   _sessionEarnings, MaterialNameOrNone(), GetEndOfSessionMultiplier(),
                                   ComputeFinalPayout()));
    ResetSessionData();
}

void FractureHandler::ResetSessionData() {
    // Writes zeros instead of clearing the maps, so all four kinds remain as keys.
    for (BoneType type : AllBoneTypes) {
        _boneToFracturesCount[type] = 0;
        _boneToRewards[type] = 0;
    }
    _sessionEarnings = 0;
}

} // namespace Tumblewick
