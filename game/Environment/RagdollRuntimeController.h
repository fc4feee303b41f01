#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace engine {
class MethodTable;
}

namespace Tumblewick {

class ExampleCharacterCamera;

// An older stand-alone ragdoll switch that the game itself no longer uses; scene data may still bind its
// two operations. It has no auto-respawn, no commit and no bind pose.
class RagdollRuntimeController : public engine::Component {
public:
    void EnterRagdollMode();
    void Respawn(engine::Transform* spawnPoint);

    void Awake() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<RagdollRuntimeController>& r);

    engine::Ref<ExampleCharacterCamera> _cameraController;
    engine::Ref<engine::Transform> _controllerCameraTarget;
    engine::Ref<engine::Transform> _ragdollCameraTarget;
    engine::Ref<engine::Transform> _ragdollRoot;
    bool _lockMovementWhenRagdoll = true;
    bool _kinematicAllOnRespawn = true;
    std::vector<engine::Ref<engine::Rigidbody>> _respawnKinematicSet;

private:
    void GatherBodies();
    [[nodiscard]] engine::Transform* CameraTarget() const;

    std::vector<engine::Ref<engine::Rigidbody>> _ragdollRigidbodies;
};

} // namespace Tumblewick
