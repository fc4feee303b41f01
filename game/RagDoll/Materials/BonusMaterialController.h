#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/RagDoll/Materials/RagdollMaterial.h"

#include <cstdint>

namespace Tumblewick {

class FractureHandler;
class RagdollActor;
class RagdollManager;
class RagdollMaterialsHolder;

// Lends a bonus material for one run after every 10th paid try (the tier-40 material on every 40th, the
// tier-200 one on every 200th). Counts tries on the active ragdoll's confirmed payouts, lends when the
// ragdoll has respawned, and gives the player's own material back at the next paid try. All state lives
// in the saved progress record, so a loan survives a restart.
class BonusMaterialController : public engine::Component {
public:
    // 200, 40 or 10 for a try count that earns that tier, else 0.
    [[nodiscard]] static int32_t TierForTry(int32_t tryCount);
    // The material lent for a tier, or null.
    [[nodiscard]] const RagdollMaterial* MaterialForTier(int32_t tier) const;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<BonusMaterialController>& r);

    engine::Ref<RagdollManager> _ragdollManager;
    engine::AssetRef<RagdollMaterial> _bonus10;
    engine::AssetRef<RagdollMaterial> _bonus40;
    engine::AssetRef<RagdollMaterial> _bonus200;
    bool _debugLogs = true;
    // Unset: the scene's catalogue, inactive objects included.
    engine::Ref<RagdollMaterialsHolder> _materialsHolder;

private:
    void Follow(RagdollActor* actor);
    void Unfollow();
    void OnActiveActorChanged(RagdollActor* actor);
    void OnRagdollStateChanged(bool isActive);
    void OnRespawnCompleted();
    void OnPayoutConfirmed(int32_t payout);
    void EndLoan();
    void Lend(const RagdollMaterial& material, int32_t tier);
    void ApplyPendingOnStart();
    [[nodiscard]] FractureHandler* FindFractureHandler(RagdollActor& actor) const;
    [[nodiscard]] int32_t CurrentMaterialId() const;
    engine::Routine ApplyPendingAtEndOfFrame();
    void Debug(const std::string& line) const;

    engine::Ref<RagdollActor> _actor;
    engine::Ref<FractureHandler> _fractureHandler;
    engine::RoutineHandle _startupLending;
};

} // namespace Tumblewick
