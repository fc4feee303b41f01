#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

// What drives a CharacterMotor: called by the motor inside its FixedUpdate, in this order, once per fixed
// step (deltaTime is the fixed step). Implemented by CharacterController; main thread only.
class CharacterMotorCallbacks {
public:
    virtual ~CharacterMotorCallbacks() = default;
    // Before anything moves.
    virtual void BeforeCharacterUpdate(float /*deltaTime*/) {}
    // The rotation the capsule should take this step.
    virtual void UpdateRotation(Quaternion& currentRotation, float deltaTime) = 0;
    // The velocity it should move with this step; the motor then sweeps it through the world.
    virtual void UpdateVelocity(Vector3& currentVelocity, float deltaTime) = 0;
    // After the ground probe of this step.
    virtual void PostGroundingUpdate(float /*deltaTime*/) {}
    // After the move.
    virtual void AfterCharacterUpdate(float /*deltaTime*/) {}
    // False makes the motor move through this collider.
    [[nodiscard]] virtual bool IsColliderValidForCollisions(const Collider& /*collider*/) { return true; }
};

} // namespace engine
