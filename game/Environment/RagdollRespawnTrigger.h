#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

namespace Tumblewick {

// A respawn zone: a ragdoll entering it is returned silently (no commit; the run's earnings stay for the
// next committed run), optionally to a point of its own that then stays the actor's respawn point.
class RagdollRespawnTrigger : public engine::Component {
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void RegisterFields(engine::FieldRegistry<RagdollRespawnTrigger>& r) {
        r.Field("_spawnPoint", &RagdollRespawnTrigger::_spawnPoint)
            .Field("_delaySeconds", &RagdollRespawnTrigger::_delaySeconds)
            .Field("_requireActiveRagdoll", &RagdollRespawnTrigger::_requireActiveRagdoll)
            .Field("_cooldown", &RagdollRespawnTrigger::_cooldown);
    }

    engine::Ref<engine::Transform> _spawnPoint;
    // Shown to designers as ignored: the silent return has no delay.
    float _delaySeconds = 0.0f;
    bool _requireActiveRagdoll = true;
    float _cooldown = 0.2f;

private:
    float _lastTriggerTime = -999.0f;
};

} // namespace Tumblewick
