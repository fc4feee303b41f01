/*
 * Turns per-frame input into the rotation and velocity that a CharacterMotor asks for in its fixed
 * steps. SetInputs stores headings, the crouch wish and a jump request; the motor then calls
 * BeforeCharacterUpdate, UpdateRotation, UpdateVelocity and AfterCharacterUpdate in that order.
 * UpdateVelocity sees the ground found by the previous step, AfterCharacterUpdate the ground found
 * by the current one. Jump flags and timers carry over between steps, which lets a request wait
 * for the ground or briefly outlive it.
 */
#include "engine/character/CharacterController.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Share of the way to a target covered in one step with exponential smoothing.
float Smoothing(float sharpness, float deltaTime) { return 1.0f - Mathf::Exp(-sharpness * deltaTime); }

} // namespace

Transform* CharacterController::cameraFollowPoint() const { return _cameraFollowPoint.Get(); }

void CharacterController::SetCameraFollowPoint(Transform* point) { _cameraFollowPoint = point; }

void CharacterController::Awake() {
    _motor = GetComponent<CharacterMotor>();
    if (!_motor)
        LogError(fmt::format("CharacterController on '{}': needs a CharacterMotor on the same object",
                             gameObject().Name()));
    _capsule = GetComponent<CapsuleCollider>();
    if (_capsule) {
        // Taken once as the standing size, before crouching changes the collider;
        // BeforeCharacterUpdate restores it from here.
        _standingCapsuleHeight = _capsule->height();
        _standingCapsuleCenter = _capsule->center();
    }
    if (!_cameraFollowPoint) {
        GameObject* point = GameObject::Create("CameraFollowPoint");
        point->transform().SetParent(&transform(), false);
        point->transform().SetLocalPosition({0.0f, _standingCapsuleHeight * 0.9f, 0.0f});
        _cameraFollowPoint = &point->transform();
    }
    _lookInputVector = transform().forward();
}

void CharacterController::OnEnable() {
    if (_motor)
        _motor->SetCallbacks(this);
}

void CharacterController::OnDisable() {
    if (_motor)
        _motor->SetCallbacks(nullptr);
}

void CharacterController::SetInputs(const CharacterInputs& inputs) {
    // A full diagonal of (1, 1) has length 1.41 and is cut to 1, while a half-pushed stick keeps
    // its 0.5.
    Vector3 move = Vector3::ClampMagnitude({inputs.moveAxisRight, 0.0f, inputs.moveAxisForward}, 1.0f);
    const Vector3 up = _motor ? _motor->characterUp() : Vector3::Up();
    Vector3 planar = Vector3::ProjectOnPlane(inputs.cameraRotation * Vector3::Forward(), up).Normalized();
    // Looking straight down or up: the camera's up gives the heading instead.
    if (planar.SqrMagnitude() == 0.0f)
        planar = Vector3::ProjectOnPlane(inputs.cameraRotation * Vector3::Up(), up).Normalized();
    if (planar.SqrMagnitude() == 0.0f)
        planar = _lookInputVector;
    const Quaternion planarRotation = Quaternion::LookRotation(planar, up);
    _moveInputVector = planarRotation * move;
    _lookInputVector = planar;

    // The request is latched: a later frame without jumpDown does not clear it, so a press
    // survives until a fixed step uses it or its grace time runs out.
    if (inputs.jumpDown) {
        _timeSinceJumpRequested = 0.0f;
        _jumpRequested = true;
    }
    if (inputs.crouchDown)
        _shouldBeCrouching = true;
    else if (inputs.crouchUp)
        _shouldBeCrouching = false;
}

void CharacterController::BeforeCharacterUpdate(float /*deltaTime*/) {
    CapsuleCollider* capsule = _capsule.Get();
    if (!capsule || _shouldBeCrouching == _isCrouching)
        return;
    const float crouched = Mathf::Clamp(_crouchedCapsuleHeight, capsule->radius() * 2.0f, _standingCapsuleHeight);
    if (_shouldBeCrouching) {
        _isCrouching = true;
        capsule->SetHeight(crouched);
        // Half the lost height comes off the centre so the feet stay put: height 2 with centre 1
        // spans 0 to 2, height 1 with centre 0.5 spans 0 to 1.
        capsule->SetCenter(_standingCapsuleCenter - Vector3::Up() * ((_standingCapsuleHeight - crouched) * 0.5f));
        return;
    }
    // Stand up only where there is room.
    capsule->SetHeight(_standingCapsuleHeight);
    capsule->SetCenter(_standingCapsuleCenter);
    // HasOverlaps reads the collider's current size, so the standing shape has to be set before
    // asking. When blocked, the crouched shape returns and _isCrouching stays true, which makes
    // the next step try again.
    if (_motor && _motor->HasOverlaps()) {
        capsule->SetHeight(crouched);
        capsule->SetCenter(_standingCapsuleCenter - Vector3::Up() * ((_standingCapsuleHeight - crouched) * 0.5f));
        return;
    }
    _isCrouching = false;
}

void CharacterController::UpdateRotation(Quaternion& currentRotation, float deltaTime) {
    if (_lookInputVector.SqrMagnitude() == 0.0f || _orientationSharpness <= 0.0f)
        return;
    const Vector3 up = currentRotation * Vector3::Up();
    const Vector3 forward = currentRotation * Vector3::Forward();
    // With sharpness 10 and a 0.02 s step this covers 1 - e^-0.2, about 18% of the way.
    Vector3 look = Vector3::Lerp(forward, _lookInputVector, Smoothing(_orientationSharpness, deltaTime));
    look = Vector3::ProjectOnPlane(look, up).Normalized();
    if (look.SqrMagnitude() > 0.0f)
        currentRotation = Quaternion::LookRotation(look, up);
}

void CharacterController::UpdateVelocity(Vector3& currentVelocity, float deltaTime) {
    if (!_motor)
        return;
    const CharacterGroundingReport& ground = _motor->groundingStatus();
    const Vector3 up = _motor->characterUp();
    if (ground.isStableOnGround) {
        // Along the ground, eased toward the walk speed in the input's heading.
        const float speed = currentVelocity.Magnitude();
        // Turns the velocity along the slope without losing speed; a purely vertical velocity has
        // no heading there and becomes zero.
        currentVelocity = _motor->GetDirectionTangentToSurface(currentVelocity, ground.groundNormal) * speed;
        const Vector3 inputRight = Vector3::Cross(_moveInputVector, up);
        // Normalizing before scaling by the input length keeps the slope from changing the target
        // speed: half input with a walk speed of 6 asks for 3, uphill or level.
        const Vector3 along = Vector3::Cross(ground.groundNormal, inputRight).Normalized() * _moveInputVector.Magnitude();
        const Vector3 target = along * _maxStableMoveSpeed;
        currentVelocity = Vector3::Lerp(currentVelocity, target, Smoothing(_stableMovementSharpness, deltaTime));
    } else {
        if (_moveInputVector.SqrMagnitude() > 0.0f) {
            Vector3 added = _moveInputVector * _airAccelerationSpeed * deltaTime;
            const Vector3 planar = Vector3::ProjectOnPlane(currentVelocity, up);
            // Steer freely below the air speed; above it, only turn, never speed up.
            if (planar.Magnitude() < _maxAirMoveSpeed) {
                added = Vector3::ClampMagnitude(planar + added, _maxAirMoveSpeed) - planar;
            } else if (Vector3::Dot(planar, added) > 0.0f) {
                added = Vector3::ProjectOnPlane(added, planar.Normalized());
            }
            // Do not climb steep faces by pushing into them.
            if (ground.foundAnyGround && Vector3::Dot(currentVelocity + added, added) > 0.0f) {
                // The horizontal part of the ground normal: (0.8, 0.6, 0) with up along y gives
                // (1, 0, 0), and removing the push along it leaves sideways steering.
                const Vector3 obstruction =
                    Vector3::Cross(Vector3::Cross(up, ground.groundNormal), up).Normalized();
                added = Vector3::ProjectOnPlane(added, obstruction);
            }
            currentVelocity += added;
        }
        currentVelocity += _gravity * deltaTime;
        currentVelocity *= 1.0f / (1.0f + _drag * deltaTime);
    }

    _jumpedThisFrame = false;
    _timeSinceJumpRequested += deltaTime;
    if (_jumpRequested && !_jumpConsumed) {
        const bool canJumpHere = _allowJumpingWhenSliding ? ground.foundAnyGround : ground.isStableOnGround;
        if (canJumpHere || _timeSinceLastAbleToJump <= _jumpPostGroundingGraceTime) {
            Vector3 direction = up;
            if (ground.foundAnyGround && !ground.isStableOnGround)
                direction = ground.groundNormal;
            // Without this the ground probe later in the same step could snap the capsule back
            // down.
            _motor->ForceUnground();
            // The old vertical speed is replaced, not added to: falling at 3, a jump of 7 straight
            // up leaves at 7.
            currentVelocity += direction * _jumpUpSpeed - Vector3::Project(currentVelocity, up);
            _jumpRequested = false;
            _jumpConsumed = true;
            _jumpedThisFrame = true;
        }
    }
}

void CharacterController::AfterCharacterUpdate(float deltaTime) {
    if (_jumpRequested && _timeSinceJumpRequested > _jumpPreGroundingGraceTime)
        _jumpRequested = false;
    const CharacterGroundingReport& ground = _motor->groundingStatus();
    const bool ableToJump = _allowJumpingWhenSliding ? ground.foundAnyGround : ground.isStableOnGround;
    if (ableToJump) {
        // A jump stays consumed through its own step even if ground is still reported. A later
        // step with ground re-arms it, so the grace time after leaving the ground cannot grant a
        // second jump in the air.
        if (!_jumpedThisFrame)
            _jumpConsumed = false;
        _timeSinceLastAbleToJump = 0.0f;
    } else {
        _timeSinceLastAbleToJump += deltaTime;
    }
}

} // namespace engine
