/*
 * Compares the saved player level with the gate's when a ragdoll actor enters, and either asks the
 * actor for a delayed respawn or switches the gate object off. Without save data it does neither.
 */
#include "game/Environment/LevelGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/SaveManager.h"

namespace Tumblewick {

void LevelGate::OnTriggerEnter(engine::Collider& other) {
    RagdollActor* actor = other.gameObject().GetComponent<RagdollActor>();
    if (!actor)
        return;
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->PlayerData) {
        engine::LogWarning("[LevelGate] '" + gameObject().Name() +
                           "': no save layer, the gate does nothing.");
        return;
    }
    // Reaching the target is enough: with _targetLevel 3, level 2 is sent back and level 3 opens
    // the gate.
    if (save->PlayerData->PlayerLevel() < _targetLevel) {
        // Several colliders of one ragdoll: the actor ignores a request while one is pending.
        actor->RespawnWithCooldown(_maxTimeIngate);
        return;
    }
    if (_gateObject)
        _gateObject->SetActive(false);
}

} // namespace Tumblewick
