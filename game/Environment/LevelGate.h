#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace Tumblewick {

// A gate on a slope: a ragdoll whose player level is below the gate's is sent back with a committed run
// after a short wait; one that is high enough opens the gate for the rest of the scene.
class LevelGate : public engine::Component {
public:
    // Game time a ragdoll stays in the gate before it is sent back.
    static constexpr float _maxTimeIngate = 3.0f;

    void OnTriggerEnter(engine::Collider& other) override;

    static void RegisterFields(engine::FieldRegistry<LevelGate>& r) {
        r.Field("_targetLevel", &LevelGate::_targetLevel).Field("_gateObject", &LevelGate::_gateObject);
    }

    int32_t _targetLevel = 1;
    engine::Ref<engine::GameObject> _gateObject;
};

} // namespace Tumblewick
