#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Tumblewick {

class RagdollActor;
class UIPhaseGroup;

// Shows the lobby groups while the active ragdoll actor walks with the character and the ragdoll groups
// while it tumbles. Follows the roster's active actor; applies the groups only when the followed actor
// or its ragdoll state changes.
class UIPhaseController : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<UIPhaseController>& r);

    // Empty: every group of the loaded scene, hidden ones included, found at the first enable.
    std::vector<engine::Ref<UIPhaseGroup>> _groups;
    bool _debugLogs = false;

private:
    void Follow(RagdollActor* actor);
    void OnActiveActorChanged(RagdollActor* actor);
    void OnRagdollStateChanged(bool isActive);
    void ApplyToGroups(bool isRagdoll);

    engine::Ref<RagdollActor> _currentActor;
    bool _groupsCollected = false;
};

} // namespace Tumblewick
