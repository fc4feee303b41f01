/*
 * Switches a ragdoll between loose and reset, moving the input lock and the camera along with it.
 * Both operations work on a list of bodies gathered under _ragdollRoot, filled in Awake and
 * gathered again on use if it is still empty. EnterRagdollMode takes a movement lock and Respawn
 * gives one back, so the two are meant to be called in turn.
 */
#include "game/Environment/RagdollRuntimeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Input/InputLocks.h"
#include "game/RagDoll/RagdollRelease.h"

#include <algorithm>

namespace Tumblewick {

void RagdollRuntimeController::RegisterFields(engine::FieldRegistry<RagdollRuntimeController>& r) {
    using R = RagdollRuntimeController;
    r.Field("_cameraController", &R::_cameraController)
        .Field("_controllerCameraTarget", &R::_controllerCameraTarget)
        .Field("_ragdollCameraTarget", &R::_ragdollCameraTarget)
        .Field("_ragdollRoot", &R::_ragdollRoot)
        .Field("_lockMovementWhenRagdoll", &R::_lockMovementWhenRagdoll)
        .Field("_kinematicAllOnRespawn", &R::_kinematicAllOnRespawn)
        .Field("_respawnKinematicSet", &R::_respawnKinematicSet);
}

const engine::MethodTable* RagdollRuntimeController::Methods() const {
    // Built once, on the first call, and shared by all instances; it extends the base component's
    // table, so the inherited entries stay available.
    static const engine::MethodTable table =
        engine::MethodTable::Of<RagdollRuntimeController>(Component::Methods())
            .Add("EnterRagdollMode", &RagdollRuntimeController::EnterRagdollMode)
            .Add("Respawn", &RagdollRuntimeController::Respawn);
    return &table;
}

void RagdollRuntimeController::Awake() {
    GatherBodies();
}

void RagdollRuntimeController::GatherBodies() {
    // Cleared first so that gathering again cannot list a body twice. Without a root the list
    // stays empty, and the next EnterRagdollMode or Respawn tries again.
    _ragdollRigidbodies.clear();
    if (!_ragdollRoot)
        return;
    for (engine::Rigidbody* body :
         _ragdollRoot->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        _ragdollRigidbodies.emplace_back(body);
}

engine::Transform* RagdollRuntimeController::CameraTarget() const {
    // The designer's target wins; the search by name under the root is only the fallback.
    if (_ragdollCameraTarget)
        return _ragdollCameraTarget.Get();
    return FindCameraTargetByName(_ragdollRoot.Get());
}

void RagdollRuntimeController::EnterRagdollMode() {
    if (_ragdollRigidbodies.empty())
        GatherBodies();
    TurnRagdollLoose(_ragdollRigidbodies);
    if (_lockMovementWhenRagdoll)
        InputLocks::LockMovement();
    // A missing target or camera skips only the camera switch; the bodies are loose and movement
    // is locked by then.
    if (engine::Transform* target = CameraTarget(); target && _cameraController)
        _cameraController->SetFollowTransform(target);
}

void RagdollRuntimeController::Respawn(engine::Transform* spawnPoint) {
    if (_ragdollRigidbodies.empty())
        GatherBodies();
    // The set counts only when the flag is off and the set has entries. With the flag off and 1 of
    // 10 bodies listed, that one becomes kinematic and the other 9 are simulated; with an empty
    // set all 10 become kinematic.
    const bool useSet = !_kinematicAllOnRespawn && !_respawnKinematicSet.empty();
    for (const engine::Ref<engine::Rigidbody>& ref : _ragdollRigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body)
            continue;
        // Bodies outside the set stay simulated, so without this they would carry the motion of
        // the fall into the respawn.
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
        const bool inSet = std::find(_respawnKinematicSet.begin(), _respawnKinematicSet.end(), ref) !=
                           _respawnKinematicSet.end();
        body->SetIsKinematic(useSet ? inSet : true);
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
    // With no spawn point the ragdoll is reset where it is; input and camera are still handed back
    // below.
    if (spawnPoint && _ragdollRoot)
        _ragdollRoot->SetPositionAndRotation(spawnPoint->position(), spawnPoint->rotation());
    // Given back even when none was taken: the lock count never drops below 0.
    InputLocks::UnlockMovement();
    if (_cameraController && _controllerCameraTarget)
        _cameraController->SetFollowTransform(_controllerCameraTarget.Get());
}

} // namespace Tumblewick
