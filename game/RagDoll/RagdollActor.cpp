/*
 * Runs a ragdoll's loose phase from its release to the request that ends it, and hands the rest to
 * RunRespawn through StartRoutine. Awake must fill the body list before it captures the bind pose,
 * because the capture walks that list. After a release, Update measures how slowly the bodies move
 * and LateUpdate keeps the camera pivot on its target. The respawn requests share one order:
 * check, drop a pending delayed call, clear _isInRagdoll, start the routine; the committing ones
 * raise RespawnTriggered before the flag is cleared. Two flags record what the actor has taken
 * from the rest of the game, so that OnDestroy gives back just that.
 */
#include "game/RagDoll/RagdollActor.h"

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Environment/AttachHandler.h"
#include "game/Input/InputLocks.h"
#include "game/RagDoll/RagdollRelease.h"

#include <algorithm>
#include <cmath>

namespace Tumblewick {
namespace {

// Compared with the absolute offset, so a pivot set below the target counts as an offset too.
constexpr float kPivotOffsetEpsilon = 0.0001f;

// v projected onto the ground plane and normalised; zero for a projection of length 1e-5 or less.
engine::Vector3 FlatDirection(engine::Vector3 v) {
    // The length check avoids a division by almost zero when v points nearly straight up or down;
    // callers must expect a zero vector then.
    const engine::Vector3 flat = engine::Vector3::ProjectOnPlane(v, engine::Vector3::Up());
    return flat.Magnitude() > 0.00001f ? flat / flat.Magnitude() : engine::Vector3::Zero();
}

} // namespace

const engine::MethodTable* RagdollActor::Methods() const {
    // Built once and shared by all actors. Invoke and CancelInvoke name their target by string, so
    // the "Respawn" entry must keep the spelling used there. The cast picks the overload without
    // parameters, the one a delayed call can run.
    static const engine::MethodTable table =
        engine::MethodTable::Of<RagdollActor>(Component::Methods())
            .Add("EnterRagdollMode", &RagdollActor::EnterRagdollMode)
            .Add<RagdollActor>("Respawn", static_cast<void (RagdollActor::*)()>(&RagdollActor::Respawn))
            .Add("RespawnWithCooldown", &RagdollActor::RespawnWithCooldown)
            .Add("RespawnSilent", &RagdollActor::RespawnSilent)
            .Add("ApplyJump", &RagdollActor::ApplyJump);
    return &table;
}

void RagdollActor::Awake() {
    engine::Transform* root = _ragdollRoot.Get();
    // A list filled in by the designer is kept as it is; the search under the root only replaces
    // an empty one.
    if (root && _ragdollBodies.empty())
        for (engine::Rigidbody* body : root->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
            _ragdollBodies.emplace_back(body);
    GatherColliders();
    CaptureBindPose();
    GatherJoints();
}

void RagdollActor::GatherColliders() {
    _ragdollColliders.clear();
    if (engine::Transform* root = _ragdollRoot.Get())
        for (engine::Collider* collider : root->gameObject().GetComponentsInChildren<engine::Collider>(true))
            _ragdollColliders.emplace_back(collider);
}

void RagdollActor::GatherJoints() {
    _ragdollJoints.clear();
    if (engine::Transform* root = _ragdollRoot.Get())
        for (engine::ConfigurableJoint* joint :
             root->gameObject().GetComponentsInChildren<engine::ConfigurableJoint>(true))
            _ragdollJoints.emplace_back(joint);
}

// Stores each body relative to the root, so the pose can be rebuilt wherever the root stands.
// Empty entries are skipped, which can make this list shorter than _ragdollBodies; each pose
// therefore carries its own body reference and must not be matched by index.
void RagdollActor::CaptureBindPose() {
    _bindPose.clear();
    engine::Transform* root = _ragdollRoot.Get();
    if (!root)
        return;
    // Multiplying by the inverse on the left removes the root's turn: with the root at 90 degrees
    // of yaw and a body at 120, the stored local yaw is 30.
    const engine::Quaternion inverseRoot = engine::Quaternion::Inverse(root->rotation());
    for (const engine::Ref<engine::Rigidbody>& ref : _ragdollBodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body)
            continue;
        const engine::Transform& t = body->transform();
        _bindPose.push_back(BodyPose{ref, root->InverseTransformPoint(t.position()), inverseRoot * t.rotation()});
    }
}

void RagdollActor::SetCameraController(ExampleCharacterCamera* camera) { _cameraController = camera; }
void RagdollActor::SetCharacterController(engine::CharacterController* character) { _characterController = character; }
void RagdollActor::SetControllerCameraTarget(engine::Transform* target) { _controllerCameraTarget = target; }
void RagdollActor::SetRespawnPosition(engine::Transform* point) { _respawnPosition = point; }

void RagdollActor::SetAttachHandlerEnabled(bool enabled) {
    // Noted even when no handler exists at the moment, because OnDestroy decides by this flag
    // whether to switch one back on.
    _attachHandlerSwitchedOff = !enabled;
    if (AttachHandler* handler = AttachHandler::Instance())
        handler->SetEnabled(enabled);
}

// The flag makes repeated calls count as one lock, so a second release before the first has ended
// still needs a single unlock.
void RagdollActor::TakeMovementLock() {
    if (_holdsMovementLock)
        return;
    _holdsMovementLock = true;
    InputLocks::LockMovement();
}

// Does nothing unless this actor holds the lock, so it can be called in any state without undoing
// a lock taken by someone else.
void RagdollActor::ReleaseMovementLock() {
    if (!_holdsMovementLock)
        return;
    _holdsMovementLock = false;
    InputLocks::UnlockMovement();
}

void RagdollActor::EnterRagdollMode() {
    // A delayed respawn asked for before this release belongs to no run of it.
    ClearPendingRespawn();
    // Two flags, since they end at different times: a respawn request clears _isInRagdoll at once,
    // while _activeRagdoll stays set until the routine is done.
    _isInRagdoll = true;
    _activeRagdoll = true;
    _lowSpeedTimer = 0.0f;
    _wasLowSpeed = false;

    SetAttachHandlerEnabled(false);
    TurnRagdollLoose(_ragdollBodies);
    TakeMovementLock();

    // Forgets the target of the previous loose phase; if no camera or target is found below,
    // LateUpdate then has nothing to follow.
    _pivotTarget.Reset();
    if (ExampleCharacterCamera* camera = _cameraController.Get()) {
        engine::Transform* target =
            _ragdollCameraTarget ? _ragdollCameraTarget.Get() : FindCameraTargetByName(_ragdollRoot.Get());
        if (target) {
            _pivotTarget = target;
            if (PivotWanted()) {
                // Posed before the camera receives it, so the camera never starts from where the
                // last loose phase left the pivot.
                PlacePivot(*target);
                camera->SetFollowTransform(&EnsurePivot());
            } else {
                camera->SetFollowTransform(target);
            }
            // Keep the heading the player had; SetFollowTransform took the target's forward.
            if (engine::Transform* cameraTransform = camera->CameraTransform()) {
                // A camera looking straight down has no flat heading; the zero result fails the
                // check below and the heading from SetFollowTransform stays.
                const engine::Vector3 heading = FlatDirection(cameraTransform->forward());
                if (heading.SqrMagnitude() > 0.0001f)
                    camera->PlanarDirection = heading;
            }
        }
    }

    ActiveRagdollStateChanged.Raise(true);
}

bool RagdollActor::PivotWanted() const {
    return _useUprightCameraPivot || std::fabs(_ragdollCameraHeightOffset) > kPivotOffsetEpsilon;
}

// Creates the pivot at first need and reuses it for later loose phases.
engine::Transform& RagdollActor::EnsurePivot() {
    if (!_ragdollCameraPivot)
        _ragdollCameraPivot = &engine::GameObject::Create("RagdollCameraPivot")->transform();
    return *_ragdollCameraPivot.Get();
}

// Lifts the pivot along world up, not the target's own up, so a tumbling body does not swing the
// offset around: a target at height 1.2 with offset 0.5 puts the pivot at 1.7.
void RagdollActor::PlacePivot(const engine::Transform& target) {
    engine::Transform& pivot = EnsurePivot();
    const engine::Vector3 position = target.position() + engine::Vector3::Up() * _ragdollCameraHeightOffset;
    engine::Quaternion rotation = target.rotation();
    if (_useUprightCameraPivot) {
        // Keeps just the target's yaw. When the target points almost straight up or down, its flat
        // forward is shorter than 0.01 and world forward stands in, since a look rotation needs a
        // usable direction.
        engine::Vector3 forward = engine::Vector3::ProjectOnPlane(target.forward(), engine::Vector3::Up());
        if (forward.SqrMagnitude() < 0.0001f)
            forward = engine::Vector3::ProjectOnPlane(engine::Vector3::Forward(), engine::Vector3::Up());
        rotation = engine::Quaternion::LookRotation(forward.Normalized(), engine::Vector3::Up());
    }
    pivot.SetPositionAndRotation(position, rotation);
}

void RagdollActor::LateUpdate() {
    // No smoothing here: the pivot sits on its pose every frame and the follow camera smooths.
    if (_isInRagdoll && _pivotTarget && PivotWanted())
        PlacePivot(*_pivotTarget.Get());
}

void RagdollActor::Update() {
    if (_isInRagdoll && _enableAutoRespawn)
        CheckAutoRespawn();
}

// Averages over simulated bodies only, as kinematic ones would pull the mean down. One moving limb
// need not prevent rest: speeds 0 and 0.5 give 0.25, below the default threshold of 0.3.
std::optional<float> RagdollActor::MeanBodySpeed() const {
    float sum = 0.0f;
    int count = 0;
    for (const engine::Ref<engine::Rigidbody>& ref : _ragdollBodies) {
        const engine::Rigidbody* body = ref.Get();
        if (!body || body->isKinematic())
            continue;
        sum += body->velocity().Magnitude();
        ++count;
    }
    // Empty rather than zero, because zero would read as a ragdoll at rest and feed the
    // auto-respawn timer.
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<float>(count);
}

void RagdollActor::CheckAutoRespawn() {
    const std::optional<float> speed = MeanBodySpeed();
    if (!speed)
        return;
    // One frame at or above the threshold discards the whole streak, so the slow time must be
    // continuous.
    if (*speed >= _minSpeedThreshold) {
        _lowSpeedTimer = 0.0f;
        _wasLowSpeed = false;
        return;
    }
    if (!_wasLowSpeed) {
        // The first slow frame starts the streak; its time does not count.
        _wasLowSpeed = true;
        _lowSpeedTimer = 0.0f;
        return;
    }
    // With the default 3 seconds and frames of 0.5, the first slow frame sets the timer to 0 and
    // the sixth after it reaches 3.0, which triggers the respawn.
    _lowSpeedTimer += engine::Time::DeltaTime();
    if (_lowSpeedTimer < _lowSpeedDuration)
        return;
    if (_debugLogs)
        engine::Log(engine::Format("[RagdollActor] Auto-respawn triggered: speed={0:F2} for {1:F1}s", *speed,
                                   _lowSpeedTimer));
    // Without a root the routine could not run; committing the run first would strand the ragdoll.
    if (_ragdollRoot)
        Respawn();
}

// Guards the requests that work outside ragdoll mode. Respawn() has no need of it, as it goes by
// _isInRagdoll, which starting a routine clears.
bool RagdollActor::RefuseWhileRespawning(const char* request) const {
    if (!IsRespawning())
        return false;
    if (_debugLogs)
        engine::Log(engine::Format("[RagdollActor] {0} ignored: a respawn is already under way.", request));
    return true;
}

// Flag and scheduled call must go together: a call left behind would end a later run early, and a
// flag left behind would make RespawnWithCooldown refuse new requests.
void RagdollActor::ClearPendingRespawn() {
    _respawTriggered = false;
    CancelInvoke("Respawn");
}

void RagdollActor::Respawn() {
    if (!_respawnPosition) {
        engine::LogWarning("[RagdollActor] Respawn aborted: _respawnPosition is not assigned. Use SetRespawnPosition().");
        return;
    }
    if (!_isInRagdoll)
        return;
    // Also needed when the delayed call itself brought us here, since it resets the mark for the
    // next cooldown request.
    ClearPendingRespawn();
    RespawnTriggered.Raise();
    // Stops Update from counting towards another auto-respawn and turns away further Respawn()
    // calls while the routine runs.
    _isInRagdoll = false;
    StartRoutine(RoutineKind::Normal, 0.0f);
}

void RagdollActor::RespawnWithCooldown(float cooldown) {
    // Outside ragdoll mode (a gate touched by the carried puppet) the call would commit the run of a
    // release that follows within the cooldown, or leave the mark set so the gate ignores the ragdoll.
    if (_respawTriggered || !_isInRagdoll)
        return;
    Invoke("Respawn", cooldown);
    _respawTriggered = true;
}

void RagdollActor::RespawnSilent() {
    if (!_respawnPosition) {
        engine::LogWarning(
            "[RagdollActor] RespawnSilent aborted: _respawnPosition is not assigned. Use SetRespawnPosition().");
        return;
    }
    if (RefuseWhileRespawning("RespawnSilent"))
        return;
    // Without this, a delayed Respawn() could still fire later and commit a run that was meant to
    // end silently.
    ClearPendingRespawn();
    _isInRagdoll = false;
    StartRoutine(RoutineKind::Silent, 0.0f);
}

void RagdollActor::Respawn(engine::Transform* spawnPoint, float delaySeconds) {
    if (!engine::IsAlive(spawnPoint)) {
        engine::LogWarning("[RagdollActor] Respawn(spawnPoint) aborted: spawnPoint is null.");
        return;
    }
    if (RefuseWhileRespawning("Respawn(spawnPoint)"))
        return;
    ClearPendingRespawn();
    // Set only after both checks, so a refused request leaves the old respawn point and any
    // pending call untouched. Later Respawn() calls use this point as well.
    _respawnPosition = spawnPoint;
    RespawnTriggered.Raise();
    _isInRagdoll = false;
    StartRoutine(RoutineKind::Normal, std::max(0.0f, delaySeconds));
}

// Negative forces are clamped to zero and ignored, so this can never push down. Each body gets the
// full impulse, and its speed gain depends on its mass: force 10 adds 5 to a body of mass 2 but 2
// to one of mass 5. Kinematic bodies are left out.
void RagdollActor::ApplyJump(float force) {
    if (!_activeRagdoll || _ragdollBodies.empty())
        return;
    force = std::max(0.0f, force);
    if (force == 0.0f)
        return;
    for (const engine::Ref<engine::Rigidbody>& ref : _ragdollBodies) {
        engine::Rigidbody* body = ref.Get();
        if (body && !body->isKinematic())
            body->AddForce(engine::Vector3::Up() * force, engine::ForceMode::Impulse);
    }
}

void RagdollActor::StartRoutine(RoutineKind kind, float delaySeconds) {
    // The stored handle is what IsRespawning reads; a routine started without it would not hold
    // off other requests.
    _respawnRoutine = StartCoroutine(kind == RoutineKind::Normal ? RespawnRoutine(delaySeconds)
                                                                 : RespawnRoutineSilent(delaySeconds));
}

engine::Routine RagdollActor::RespawnRoutine(float delaySeconds) { return RunRespawn(RoutineKind::Normal, delaySeconds); }

engine::Routine RagdollActor::RespawnRoutineSilent(float delaySeconds) {
    return RunRespawn(RoutineKind::Silent, delaySeconds);
}

void RagdollActor::OnDestroy() {
    // A ragdoll switch mid-run must not leave the player unable to walk or the next puppet unpinned.
    ReleaseMovementLock();
    // Acts only if this actor's last call switched the handler off, so destroying an actor that
    // was never released leaves the handler as it is.
    if (_attachHandlerSwitchedOff)
        SetAttachHandlerEnabled(true);
}

} // namespace Tumblewick
