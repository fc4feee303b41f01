// The two respawn routines of RagdollActor and their steps.
#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollGroundProbe.h"

#include <algorithm>

namespace Tumblewick {

// Runs both kinds of respawn as a coroutine: bodies are frozen and joints freed, root and
// character are moved, the bind pose is set, and after a few physics steps everything is given
// back in stages. The normal kind returns the camera before the last wait and raises
// RespawnCompleted; the silent kind returns it at the end and raises only the state change. The
// three checks come before any change, so a respawn that aborts there leaves the ragdoll as it
// was.
engine::Routine RagdollActor::RunRespawn(RoutineKind kind, float delaySeconds) {
    const bool normal = kind == RoutineKind::Normal;
    const char* name = normal ? "RespawnRoutine" : "RespawnRoutineSilent";
    if (!_ragdollRoot) {
        engine::LogWarning(engine::Format("[RagdollActor] {0} aborted: _ragdollRoot is not assigned.", name));
        co_return;
    }
    if (!_respawnPosition) {
        engine::LogWarning(engine::Format("[RagdollActor] {0} aborted: _respawnPosition is not assigned.", name));
        co_return;
    }
    if (_ragdollBodies.empty()) {
        engine::LogWarning(
            engine::Format("[RagdollActor] {0} aborted: _ragdollBodies is not assigned or empty.", name));
        co_return;
    }

    SetAttachHandlerEnabled(false);
    FreezeBodies();
    // The joints must be gathered before they can be freed, since SetJointMotionsFree walks the
    // gathered list.
    GatherJoints();
    SetJointMotionsFree();
    SetCollidersEnabled(false);

    // Nothing below runs while the game is paused: physics steps and game time stand still.
    if (delaySeconds > 0.0f)
        co_await engine::WaitForSecondsRealtime(delaySeconds);
    // Reached even without a delay, so the ragdoll is not moved in the same call that froze it.
    co_await engine::WaitForFixedUpdate{};

    // Looked up again because objects can be destroyed while the routine is suspended; a pointer
    // taken before a wait must not be used after it.
    engine::Transform* root = _ragdollRoot.Get();
    if (!root) {
        engine::LogWarning(engine::Format("[RagdollActor] {0} stopped: the ragdoll root was destroyed.", name));
        co_return;
    }
    // The point may have gone while the routine waited; the ragdoll is then restored where it lies.
    engine::Vector3 spawnPosition = root->position();
    engine::Quaternion spawnRotation = root->rotation();
    engine::Vector3 placement = spawnPosition;
    if (engine::Transform* point = _respawnPosition.Get()) {
        spawnPosition = point->position();
        spawnRotation = point->rotation();
        // The colliders switched off above cannot be hit by this ray, so the ragdoll does not
        // mistake them for ground.
        placement = ProbeRespawnPlacement(spawnPosition, _spawnGroundProbeHeight, _spawnLift);
    } else {
        engine::LogWarning(engine::Format(
            "[RagdollActor] {0}: the respawn point was destroyed; the ragdoll is restored where it lies.", name));
    }
    root->SetPositionAndRotation(placement, spawnRotation);
    // The character goes to the respawn point itself, not to the probed and lifted placement of
    // the ragdoll.
    if (_respawnPosition)
        TeleportCharacter(spawnPosition, spawnRotation, kind);
    // The stored poses are relative to the root, so the root has to be in place first. The sync
    // then passes the moved transforms to physics before the next step runs.
    ApplyBindPose();
    engine::Physics::SyncTransforms();

    // Three physics steps pass with the bodies still frozen and the joints free, so the new pose
    // has reached the simulation before anything can pull on it.
    for (int i = 0; i < 3; ++i)
        co_await engine::WaitForFixedUpdate{};

    // FreezeBodies turned this off and RestoreBodies does not turn it back on, so it has to happen
    // here.
    for (const engine::Ref<engine::Rigidbody>& ref : _ragdollBodies)
        if (engine::Rigidbody* body = ref.Get())
            body->SetDetectCollisions(true);
    RestoreBodies();
    // The joints hold again only now that the bodies stand in the bind pose; locked earlier, they
    // would work against the placement.
    SetJointMotionsRestored(kind);
    SetAttachHandlerEnabled(true);
    if (normal) {
        ReturnCameraIfActive();
        if (!_respawnKinematicSubset.empty())
            if (engine::Rigidbody* first = _respawnKinematicSubset.front().Get()) {
                first->SetUseGravity(false);
                first->SetIsKinematic(true);
            }
    }
    // Looked up once more, as three physics steps have passed since the last check.
    if (engine::Transform* liveRoot = _ragdollRoot.Get())
        liveRoot->gameObject().SetActive(true);
    ReleaseMovementLock();

    // Counts game time, unlike the first delay. The colliders stay off during this wait and come
    // back after it.
    co_await engine::WaitForSeconds(normal ? 0.25f : 0.5f);

    if (_ragdollColliders.empty())
        GatherColliders();
    SetCollidersEnabled(true);
    if (normal) {
        RespawnCompleted.Raise();
    } else if (ExampleCharacterCamera* camera = _cameraController.Get()) {
        // The silent kind does not ask whether this actor is still the active one, unlike
        // ReturnCameraIfActive.
        if (engine::Transform* target = _controllerCameraTarget.Get())
            camera->SetFollowTransform(target);
    }
    // Cleared before the event, so a listener that reads the state finds it already changed.
    _activeRagdoll = false;
    ActiveRagdollStateChanged.Raise(false);
}

// Saves each body's constraints and collision mode under its index in _ragdollBodies, with an
// empty entry for a destroyed body. RestoreBodies must run before the next call, or FreezeAll and
// Discrete would be saved as the original values. The kinematic and gravity flags are not saved,
// because RestoreBodies sets them from the respawn settings.
void RagdollActor::FreezeBodies() {
    _savedConstraints.assign(_ragdollBodies.size(), std::nullopt);
    _savedCollisionModes.assign(_ragdollBodies.size(), std::nullopt);
    for (size_t i = 0; i < _ragdollBodies.size(); ++i) {
        engine::Rigidbody* body = _ragdollBodies[i].Get();
        if (!body)
            continue;
        _savedConstraints[i] = body->constraints();
        _savedCollisionModes[i] = body->collisionDetectionMode();
        // Cleared before the body turns kinematic, so that no speed from the tumble is left when
        // it is simulated again.
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
        body->ResetInertiaTensor();
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
        body->SetDetectCollisions(false);
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        body->Sleep();
    }
}

void RagdollActor::RestoreBodies() {
    for (size_t i = 0; i < _ragdollBodies.size(); ++i) {
        engine::Rigidbody* body = _ragdollBodies[i].Get();
        if (!body)
            continue;
        // The size check covers a body list that grew after the freeze. A body without a saved
        // entry gets no constraints, so it cannot stay frozen, and keeps its present collision
        // mode.
        const bool hasSaved = i < _savedConstraints.size() && _savedConstraints[i];
        body->SetConstraints(hasSaved ? *_savedConstraints[i] : engine::RigidbodyConstraints::None);
        if (i < _savedCollisionModes.size() && _savedCollisionModes[i])
            body->SetCollisionDetectionMode(*_savedCollisionModes[i]);
        // With this flag set, the whole ragdoll is held in place and the subset plays no part.
        if (_kinematicAllOnRespawn) {
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        } else {
            // Compares by identity: with one of ten bodies in the subset, that one is held and the
            // other nine fall under gravity. A destroyed subset entry gives null and matches
            // nothing, since body is not null here.
            const bool inSubset =
                std::any_of(_respawnKinematicSubset.begin(), _respawnKinematicSubset.end(),
                            [body](const engine::Ref<engine::Rigidbody>& r) { return r.Get() == body; });
            body->SetIsKinematic(inSubset);
            body->SetUseGravity(!inSubset);
        }
    }
}

// While the ragdoll is placed, the joints let go entirely so the bind pose can be set body by body; projection
// snaps any drift back once they hold again.
void RagdollActor::SetJointMotionsFree() {
    using engine::ConfigurableJointMotion;
    for (const engine::Ref<engine::ConfigurableJoint>& ref : _ragdollJoints) {
        engine::ConfigurableJoint* joint = ref.Get();
        if (!joint)
            continue;
        // SetJointMotionsRestored leaves these three projection settings alone, so they stay in
        // force after the respawn.
        joint->SetProjectionMode(engine::JointProjectionMode::PositionAndRotation);
        joint->SetProjectionDistance(0.001f);
        joint->SetProjectionAngle(1.0f);
        joint->SetXMotion(ConfigurableJointMotion::Free);
        joint->SetYMotion(ConfigurableJointMotion::Free);
        joint->SetZMotion(ConfigurableJointMotion::Free);
        joint->SetAngularXMotion(ConfigurableJointMotion::Free);
        joint->SetAngularYMotion(ConfigurableJointMotion::Free);
        joint->SetAngularZMotion(ConfigurableJointMotion::Free);
    }
}

// Overwrites whatever motions the template's joints had: the game's ragdolls are built for these.
void RagdollActor::SetJointMotionsRestored(RoutineKind kind) {
    using engine::ConfigurableJointMotion;
    // The one difference between the two kinds: a normal respawn locks the turn about the joint's
    // Y axis, a silent one lets it move within its limits.
    const ConfigurableJointMotion angularY =
        kind == RoutineKind::Normal ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Limited;
    for (const engine::Ref<engine::ConfigurableJoint>& ref : _ragdollJoints) {
        engine::ConfigurableJoint* joint = ref.Get();
        if (!joint)
            continue;
        joint->SetXMotion(ConfigurableJointMotion::Locked);
        joint->SetYMotion(ConfigurableJointMotion::Locked);
        joint->SetZMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
        joint->SetAngularYMotion(angularY);
        joint->SetAngularZMotion(ConfigurableJointMotion::Limited);
    }
}

void RagdollActor::SetCollidersEnabled(bool enabled) {
    for (const engine::Ref<engine::Collider>& ref : _ragdollColliders)
        if (engine::Collider* collider = ref.Get())
            collider->SetEnabled(enabled);
}

void RagdollActor::TeleportCharacter(engine::Vector3 position, engine::Quaternion rotation, RoutineKind kind) {
    engine::CharacterController* character = _characterController.Get();
    engine::CharacterMotor* motor = character ? character->motor() : nullptr;
    // A missing motor does not stop the respawn: the ragdoll is still placed, and only the normal
    // kind logs it.
    if (!engine::IsAlive(motor)) {
        if (kind == RoutineKind::Normal)
            engine::LogWarning("[RagdollActor] RespawnRoutine: the character's motor is missing; the character's "
                               "position was not updated on respawn.");
        return;
    }
    motor->SetPositionAndRotation(position, rotation, true);
    // Without this the character would go on with the speed it had before the teleport.
    motor->SetBaseVelocity(engine::Vector3::Zero());
}

void RagdollActor::ApplyBindPose() {
    engine::Transform* root = _ragdollRoot.Get();
    if (!root)
        return;
    if (_bindPose.empty())
        CaptureBindPose();
    const engine::Quaternion rootRotation = root->rotation();
    for (const BodyPose& pose : _bindPose) {
        engine::Rigidbody* body = pose.Body.Get();
        if (!body)
            continue;
        // TransformPoint applies the root's scale, rotation and position: with the root at (10, 0,
        // 0), unscaled and turned about Y, a body stored at (0, 1, 0) goes to (10, 1, 0). World
        // poses are written one by one, so where bodies are nested a parent has to come before its
        // children in _bindPose, or moving it would shift children already placed.
        body->transform().SetPositionAndRotation(root->TransformPoint(pose.LocalPositionToRoot),
                                                 rootRotation * pose.LocalRotationToRoot);
    }
}

void RagdollActor::ReturnCameraIfActive() {
    ExampleCharacterCamera* camera = _cameraController.Get();
    engine::Transform* target = _controllerCameraTarget.Get();
    RagdollActor* active = LookUpActiveActor();
    // Keeps an actor that has been replaced meanwhile from taking over the camera of its
    // successor.
    const bool isActive = active == this;
    if (_debugLogs) {
        engine::Log("[RagdollActor] RespawnRoutine - Camera return check:");
        engine::Log(std::string("  _cameraController: ") + OkOrNullText(camera != nullptr));
        engine::Log(std::string("  _controllerCameraTarget: ") + OkOrNullText(target != nullptr));
        engine::Log("  this: " + gameObject().Name());
        engine::Log("  ActiveRagdollActor: " + (active ? active->gameObject().Name() : std::string("NULL")));
        engine::Log(engine::Format("  IsActive: {0}", isActive));
    }
    // All three must hold; otherwise the camera keeps its present target and the respawn goes on.
    if (camera && target && isActive) {
        if (_debugLogs)
            engine::Log("[RagdollActor] Setting camera to controller: " + target->gameObject().Name());
        camera->SetFollowTransform(target);
        return;
    }
    if (_debugLogs) {
        engine::Log("[RagdollActor] Camera NOT returned to controller - conditions not met");
        engine::Log(engine::Format("  Final check: camera={0}, target={1}, isActive={2}", camera != nullptr,
                                   target != nullptr, isActive));
    }
}

} // namespace Tumblewick
