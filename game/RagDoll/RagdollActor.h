#pragma once

#include "engine/character/CharacterController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "game/Camera/ExampleCharacterCamera.h"

#include <optional>
#include <vector>

namespace engine {
class MethodTable;
} // namespace engine

namespace Tumblewick {

// Switches one ragdoll between the puppet (kinematic bodies carried to the character's anchor by the
// AttachHandler) and the free ragdoll (simulated bodies), ends a loose phase on its own once the ragdoll has
// come to rest, and brings it back to its respawn point through one of two timed routines:
// - the normal routine (Respawn): RespawnTriggered is raised first, so the run is committed, and the routine
//   ends with RespawnCompleted;
// - the silent routine (RespawnSilent): no commit and no RespawnCompleted.
// Both freeze the bodies at once, then wait for physics steps and game time, so a paused game (time scale 0)
// holds them right after the freeze. A request that arrives while a routine runs is ignored.
//
// The actor holds the movement lock at most once: taken on release, given back by the routine, or when the
// actor is destroyed while loose or respawning (which also switches the attachment handler back on).
// Main thread only.
class RagdollActor : public engine::Component {
public:
    // One body's bind pose relative to the ragdoll root, captured at creation from the template's pose.
    struct BodyPose {
        engine::Ref<engine::Rigidbody> Body;
        engine::Vector3 LocalPositionToRoot;
        engine::Quaternion LocalRotationToRoot;
    };

    // Raised by Respawn() (only in ragdoll mode) and Respawn(spawnPoint, delay), before ragdoll mode is
    // cleared and before the routine starts. The run scoring commits the run inside this call.
    engine::Event<> RespawnTriggered;
    // True as the last step of EnterRagdollMode; false as the last step of either respawn routine.
    engine::Event<bool> ActiveRagdollStateChanged;
    // The normal routine's last step but one, just before ActiveRagdollStateChanged(false).
    engine::Event<> RespawnCompleted;

    // Which actor the roster has published as the active one; the normal routine returns the camera to the
    // character only for that actor. The roster registers its GetActiveRagdollActor here; without a lookup
    // no actor counts as active.
    using ActiveActorLookup = RagdollActor* (*)();
    static void SetActiveActorLookup(ActiveActorLookup lookup) { _activeActorLookup = lookup; }
    [[nodiscard]] static RagdollActor* LookUpActiveActor() {
        return _activeActorLookup ? _activeActorLookup() : nullptr;
    }

    // Turns the puppet loose: attachment off, bodies simulated, movement locked, camera on the pivot.
    void EnterRagdollMode();
    // Ends the loose phase with a committed run; does nothing outside ragdoll mode.
    void Respawn();
    // One Respawn() after cooldown seconds of game time, only in ragdoll mode (a release cancels one asked
    // for before it); a request while one is pending is ignored.
    void RespawnWithCooldown(float cooldown);
    // Returns the ragdoll (and the character) to the respawn point without a commit, from any state.
    void RespawnSilent();
    // Like Respawn() but to spawnPoint (which becomes the respawn point) after delaySeconds of real time,
    // whatever the mode.
    void Respawn(engine::Transform* spawnPoint, float delaySeconds);
    // An upward impulse of force on every simulated body while the ragdoll is active.
    void ApplyJump(float force);

    // The routines, normally started through the requests above.
    engine::Routine RespawnRoutine(float delaySeconds);
    engine::Routine RespawnRoutineSilent(float delaySeconds);

    void SetCameraController(ExampleCharacterCamera* camera);
    void SetCharacterController(engine::CharacterController* character);
    void SetControllerCameraTarget(engine::Transform* target);
    void SetRespawnPosition(engine::Transform* point);
    [[nodiscard]] engine::Transform* GetRespawnPosition() const { return _respawnPosition.Get(); }
    [[nodiscard]] engine::Transform* RagdollCameraTarget() const { return _ragdollCameraTarget.Get(); }
    [[nodiscard]] engine::Transform* ControllerCameraTarget() const { return _controllerCameraTarget.Get(); }
    [[nodiscard]] const std::vector<engine::Ref<engine::Rigidbody>>& RagdollBodies() const { return _ragdollBodies; }
    // From the release until the end of the routine that follows.
    [[nodiscard]] bool ActiveRagdoll() const { return _activeRagdoll; }
    // Loose and counting towards the auto-respawn.
    [[nodiscard]] bool IsInRagdoll() const { return _isInRagdoll; }
    // A respawn routine is under way.
    [[nodiscard]] bool IsRespawning() const { return _respawnRoutine.IsRunning(); }
    [[nodiscard]] bool HoldsMovementLock() const { return _holdsMovementLock; }
    // A RespawnWithCooldown call is waiting.
    [[nodiscard]] bool RespawnPending() const { return _respawTriggered; }
    // The pivot the camera watches while loose; null until first needed. It outlives the actor.
    [[nodiscard]] engine::Transform* RagdollCameraPivot() const { return _ragdollCameraPivot.Get(); }
    [[nodiscard]] const std::vector<BodyPose>& BindPose() const { return _bindPose; }
    [[nodiscard]] const std::vector<engine::Ref<engine::ConfigurableJoint>>& RagdollJoints() const {
        return _ragdollJoints;
    }
    [[nodiscard]] float LowSpeedTimer() const { return _lowSpeedTimer; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<RagdollActor>& r) {
        r.Field("_debugLogs", &RagdollActor::_debugLogs)
            .Field("_ragdollRoot", &RagdollActor::_ragdollRoot)
            .Field("_ragdollBodies", &RagdollActor::_ragdollBodies)
            .Field("_ragdollCameraTarget", &RagdollActor::_ragdollCameraTarget)
            .Field("_controllerCameraTarget", &RagdollActor::_controllerCameraTarget)
            .Field("_cameraController", &RagdollActor::_cameraController)
            .Field("_characterController", &RagdollActor::_characterController)
            .Field("_enableAutoRespawn", &RagdollActor::_enableAutoRespawn)
            .Field("_minSpeedThreshold", &RagdollActor::_minSpeedThreshold)
            .Field("_lowSpeedDuration", &RagdollActor::_lowSpeedDuration)
            .Field("_useUprightCameraPivot", &RagdollActor::_useUprightCameraPivot)
            .Field("_ragdollCameraHeightOffset", &RagdollActor::_ragdollCameraHeightOffset)
            .Field("_kinematicAllOnRespawn", &RagdollActor::_kinematicAllOnRespawn)
            .Field("_respawnKinematicSubset", &RagdollActor::_respawnKinematicSubset)
            .Field("_spawnGroundProbeHeight", &RagdollActor::_spawnGroundProbeHeight)
            .Field("_spawnLift", &RagdollActor::_spawnLift);
    }

    // Designer fields.
    bool _debugLogs = true;
    engine::Ref<engine::Transform> _ragdollRoot;
    std::vector<engine::Ref<engine::Rigidbody>> _ragdollBodies;
    engine::Ref<engine::Transform> _ragdollCameraTarget;
    engine::Ref<engine::Transform> _controllerCameraTarget;
    engine::Ref<ExampleCharacterCamera> _cameraController;
    engine::Ref<engine::CharacterController> _characterController;
    bool _enableAutoRespawn = true;
    float _minSpeedThreshold = 0.3f;
    float _lowSpeedDuration = 3.0f;
    bool _useUprightCameraPivot = true;
    float _ragdollCameraHeightOffset = 0.5f;
    bool _kinematicAllOnRespawn = true;
    std::vector<engine::Ref<engine::Rigidbody>> _respawnKinematicSubset;
    float _spawnGroundProbeHeight = 3.0f;
    float _spawnLift = 0.2f;

private:
    enum class RoutineKind { Normal, Silent };

    void GatherColliders();
    void GatherJoints();
    void CaptureBindPose();
    void CheckAutoRespawn();
    // Empty when no body is simulated.
    [[nodiscard]] std::optional<float> MeanBodySpeed() const;
    [[nodiscard]] bool PivotWanted() const;
    engine::Transform& EnsurePivot();
    void PlacePivot(const engine::Transform& target);
    [[nodiscard]] bool RefuseWhileRespawning(const char* request) const;
    void ClearPendingRespawn();
    void StartRoutine(RoutineKind kind, float delaySeconds);
    void SetAttachHandlerEnabled(bool enabled);
    void TakeMovementLock();
    void ReleaseMovementLock();

    // The body of both routines; kind selects their differences.
    engine::Routine RunRespawn(RoutineKind kind, float delaySeconds);
    void FreezeBodies();
    void SetJointMotionsFree();
    void SetJointMotionsRestored(RoutineKind kind);
    void SetCollidersEnabled(bool enabled);
    void TeleportCharacter(engine::Vector3 position, engine::Quaternion rotation, RoutineKind kind);
    void ApplyBindPose();
    void RestoreBodies();
    void ReturnCameraIfActive();

    [[nodiscard]] static const char* OkOrNullText(bool present) { return present ? "OK" : "NULL"; }

    static inline ActiveActorLookup _activeActorLookup = nullptr;

    std::vector<engine::Ref<engine::Collider>> _ragdollColliders;
    std::vector<BodyPose> _bindPose;
    // Per entry of _ragdollBodies, as the last routine's freeze found them (empty for an empty entry).
    std::vector<std::optional<engine::RigidbodyConstraints>> _savedConstraints;
    std::vector<std::optional<engine::CollisionDetectionMode>> _savedCollisionModes;
    std::vector<engine::Ref<engine::ConfigurableJoint>> _ragdollJoints;
    engine::Ref<engine::Transform> _ragdollCameraPivot;
    // The target the pivot follows during this loose phase (assigned, or found by name at the release).
    engine::Ref<engine::Transform> _pivotTarget;
    engine::Ref<engine::Transform> _respawnPosition;
    bool _isInRagdoll = false;
    bool _activeRagdoll = false;
    float _lowSpeedTimer = 0.0f;
    bool _wasLowSpeed = false;
    bool _respawTriggered = false;
    bool _holdsMovementLock = false;
    bool _attachHandlerSwitchedOff = false;
    engine::RoutineHandle _respawnRoutine;
};

} // namespace Tumblewick
