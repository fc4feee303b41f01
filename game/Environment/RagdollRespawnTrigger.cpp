/*
 * Sends a ragdoll that enters the zone back through its actor, at most once per cooldown for the
 * whole zone, whichever actor enters.
 */
#include "game/Environment/RagdollRespawnTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/RagDoll/RagdollActor.h"

#include <algorithm>

namespace Tumblewick {

void RagdollRespawnTrigger::Awake() {
    // What the designer tool enforces, for data written by hand.
    _cooldown = std::max(0.0f, _cooldown);
    _delaySeconds = std::max(0.0f, _delaySeconds);
    if (auto* zone = GetComponent<engine::Collider>())
        zone->SetIsTrigger(true);
}

void RagdollRespawnTrigger::OnTriggerEnter(engine::Collider& other) {
    const float now = engine::Time::Now();
    if (now - _lastTriggerTime < _cooldown)
        return;
    RagdollActor* actor = other.gameObject().GetComponentInParent<RagdollActor>();
    if (!actor || (_requireActiveRagdoll && !actor->ActiveRagdoll()))
        return;
    // Must precede RespawnSilent, so that this return already uses the new point.
    if (_spawnPoint)
        actor->SetRespawnPosition(_spawnPoint.Get());
    actor->RespawnSilent();
    // Stamped only after a respawn: an entry that was turned away does not start the cooldown. At
    // 0.2 s, a respawn at 10.0 blocks entries until about 10.2.
    _lastTriggerTime = now;
}

} // namespace Tumblewick
