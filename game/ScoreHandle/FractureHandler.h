#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/RagDoll/Bone.h"
#include "game/RagDoll/BoneType.h"
#include "game/ScoreHandle/BoneAmounts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tumblewick {

class RagdollActor;
class RagdollMaterial;
class RagdollMaterialHandler;

// One per ragdoll: turns its bones' fractures into the run's money while scoring is on, commits the run
// when the ragdoll's actor asks for a respawn, and pays it out when the results screen confirms it (or
// silently in AFK mode). A commit reports the run and keeps its data; only a payout or a discard resets it.
// Main thread only; fractures arrive inside the physics contact dispatch.
class FractureHandler : public engine::Component {
public:
    // Bone kind, reward, run total after it: each fracture that earns a positive reward.
    engine::Event<BoneType, int32_t, int32_t> IntermediateRewardAdded;
    // Final total, raised first at commit; SessionCommitted follows with the same value.
    engine::Event<int32_t> BeforeSessionCommit;
    engine::Event<int32_t> SessionCommitted;
    // Amount credited, after a positive payout reached the wallet.
    engine::Event<int32_t> PayoutConfirmed;

    // The run's raw earnings (before the end-of-run material multiplier).
    [[nodiscard]] int32_t SessionTotal() const { return _sessionEarnings; }
    [[nodiscard]] const BoneAmounts& BoneToFracturesCount() const { return _boneToFracturesCount; }
    [[nodiscard]] const BoneAmounts& BoneToRewards() const { return _boneToRewards; }

    // Pays the confirmed amount (a negative one stands for the raw earnings; 0 or less pays nothing), then
    // resets the run.
    void ConfirmPayout(int32_t payoutOverride);
    // AFK mode: end hook, pays the final total when above 0, resets the run; returns the total. Raises no
    // commit event.
    int32_t CommitAndPayoutSilently();
    // Discards the run without paying or raising anything.
    void CommitAndResetSilently();
    // The run's final total: raw earnings times the end-of-run material multiplier, rounded half to even.
    [[nodiscard]] int32_t ComputeFinalPayout() const;

    // Subscribed to every bone's Fractured and to the actor's RespawnTriggered; public for scene bindings
    // and tests.
    void HandleFracture(BoneType type);
    void CommitAndReset();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<FractureHandler>& r);

    std::vector<engine::Ref<Bone>> _bones;
    engine::Ref<RagdollActor> _ragdollActor;
    bool _debugLogs = false;
    engine::Ref<RagdollMaterialHandler> _materialHandler;
    int32_t _sessionEarnings = 0;

private:
    [[nodiscard]] const RagdollMaterial* CurrentMaterial() const;
    [[nodiscard]] float GetMaterialMultiplier(int32_t hitCount) const;
    [[nodiscard]] float GetEndOfSessionMultiplier() const;
    void ApplyFrogJump(const RagdollMaterial& material, Bone& bone) const;
    void CallSessionEndHook();
    // Wallet and lifetime total; false when there is no economy to pay through.
    bool Credit(int32_t amount);
    void ResetSessionData();
    void DebugLog(const std::string& line) const;
    [[nodiscard]] std::string MaterialNameOrNone() const;

    BoneAmounts _boneToFracturesCount;
    BoneAmounts _boneToRewards;
    // What OnEnable subscribed to, so OnDisable removes exactly that even if the fields changed since.
    std::vector<engine::Ref<Bone>> _subscribedBones;
    engine::Ref<RagdollActor> _subscribedActor;
};

} // namespace Tumblewick
