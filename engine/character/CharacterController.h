#pragma once

#include "engine/character/CharacterInputs.h"
#include "engine/character/CharacterMotorCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

template <typename T>
class FieldRegistry;

class CapsuleCollider;
class CharacterMotor;
class Transform;

// Walks a CharacterMotor from per-frame input: move axes relative to the camera's heading, a jump request,
// crouching. The character turns to face the camera's heading. On stable ground it eases toward the walk
// speed along the ground; in the air it steers, falls with gravity and feels drag. A jump asked for up to
// jumpPreGroundingGraceTime before landing, or up to jumpPostGroundingGraceTime after walking off a ledge,
// still happens. Needs a CharacterMotor on the same object. Main thread only.
class CharacterController final : public Component, public CharacterMotorCallbacks {
public:
    // Designer data keys (see CharacterTypes.cpp).
    static void RegisterFields(FieldRegistry<CharacterController>& r);

    // Before the motor's default order, so it finds the motor wired at its first step.
    static constexpr int ExecutionOrder = -100;

    [[nodiscard]] float maxStableMoveSpeed() const { return _maxStableMoveSpeed; }
    void SetMaxStableMoveSpeed(float v) { _maxStableMoveSpeed = v; }
    [[nodiscard]] float stableMovementSharpness() const { return _stableMovementSharpness; }
    void SetStableMovementSharpness(float v) { _stableMovementSharpness = v; }
    [[nodiscard]] float orientationSharpness() const { return _orientationSharpness; }
    void SetOrientationSharpness(float v) { _orientationSharpness = v; }
    [[nodiscard]] float maxAirMoveSpeed() const { return _maxAirMoveSpeed; }
    void SetMaxAirMoveSpeed(float v) { _maxAirMoveSpeed = v; }
    [[nodiscard]] float airAccelerationSpeed() const { return _airAccelerationSpeed; }
    void SetAirAccelerationSpeed(float v) { _airAccelerationSpeed = v; }
    [[nodiscard]] float drag() const { return _drag; }
    void SetDrag(float v) { _drag = v; }
    [[nodiscard]] bool allowJumpingWhenSliding() const { return _allowJumpingWhenSliding; }
    void SetAllowJumpingWhenSliding(bool v) { _allowJumpingWhenSliding = v; }
    [[nodiscard]] float jumpUpSpeed() const { return _jumpUpSpeed; }
    void SetJumpUpSpeed(float v) { _jumpUpSpeed = v; }
    [[nodiscard]] float jumpPreGroundingGraceTime() const { return _jumpPreGroundingGraceTime; }
    void SetJumpPreGroundingGraceTime(float v) { _jumpPreGroundingGraceTime = v; }
    [[nodiscard]] float jumpPostGroundingGraceTime() const { return _jumpPostGroundingGraceTime; }
    void SetJumpPostGroundingGraceTime(float v) { _jumpPostGroundingGraceTime = v; }
    [[nodiscard]] Vector3 gravity() const { return _gravity; }
    void SetGravity(Vector3 v) { _gravity = v; }
    // Capsule height while crouching; standing height is the capsule's own.
    [[nodiscard]] float crouchedCapsuleHeight() const { return _crouchedCapsuleHeight; }
    void SetCrouchedCapsuleHeight(float v) { _crouchedCapsuleHeight = v; }
    // Where a follow camera looks from: a child transform (made at Awake, at eye height, when unset).
    [[nodiscard]] Transform* cameraFollowPoint() const;
    void SetCameraFollowPoint(Transform* point);

    [[nodiscard]] CharacterMotor* motor() const { return _motor; }
    [[nodiscard]] bool isCrouching() const { return _isCrouching; }

    // The frame's input; call before the frame's fixed steps or in Update (it is used from the next step).
    void SetInputs(const CharacterInputs& inputs);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void BeforeCharacterUpdate(float deltaTime) override;
    void UpdateRotation(Quaternion& currentRotation, float deltaTime) override;
    void UpdateVelocity(Vector3& currentVelocity, float deltaTime) override;
    void AfterCharacterUpdate(float deltaTime) override;

private:
    float _maxStableMoveSpeed = 6.0f;
    float _stableMovementSharpness = 15.0f;
    float _orientationSharpness = 10.0f;
    float _maxAirMoveSpeed = 6.0f;
    float _airAccelerationSpeed = 15.0f;
    float _drag = 0.1f;
    bool _allowJumpingWhenSliding = false;
    float _jumpUpSpeed = 7.0f;
    float _jumpPreGroundingGraceTime = 0.1f;
    float _jumpPostGroundingGraceTime = 0.1f;
    Vector3 _gravity{0.0f, -20.0f, 0.0f};
    float _crouchedCapsuleHeight = 1.0f;
    Ref<Transform> _cameraFollowPoint;

    CharacterMotor* _motor = nullptr;
    Ref<CapsuleCollider> _capsule;
    Vector3 _moveInputVector;
    Vector3 _lookInputVector;
    bool _jumpRequested = false;
    bool _jumpConsumed = false;
    bool _jumpedThisFrame = false;
    float _timeSinceJumpRequested = 0.0f;
    float _timeSinceLastAbleToJump = 1e9f; // never on the ground yet
    bool _shouldBeCrouching = false;
    bool _isCrouching = false;
    float _standingCapsuleHeight = 2.0f;
    Vector3 _standingCapsuleCenter;
};

} // namespace engine
