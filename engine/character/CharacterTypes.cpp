/*
 * Connects designer data to the character classes. Two tables tie string keys to setters or
 * members, and one function registers both classes under the names data uses. Keys and type names
 * are part of the data format: changing one here breaks the data that uses it, while a C++ setter
 * can be renamed freely as long as its table entry follows.
 */
#include "engine/character/CharacterTypes.h"

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/Registration.h"

// Designer keys are the members' names as the classes spell them ("_maxStepHeight", "_jumpUpSpeed"); values
// go through the public setters, except the camera follow point: a reference into the scene resolves after
// the whole hierarchy is built, so it is read into its member.
namespace engine {

// Loaded values take the same route as values set from code. A new tunable needs its own entry
// here before data can set it.
void CharacterMotor::RegisterFields(FieldRegistry<CharacterMotor>& r) {
    r.Property("_maxStableSlopeAngle", &CharacterMotor::SetMaxStableSlopeAngle)
        .Property("_maxStepHeight", &CharacterMotor::SetMaxStepHeight)
        .Property("_stepHandling", &CharacterMotor::SetStepHandling)
        .Property("_groundSnapping", &CharacterMotor::SetGroundSnapping)
        .Property("_groundDetectionExtraDistance", &CharacterMotor::SetGroundDetectionExtraDistance)
        .Property("_collidableLayers", &CharacterMotor::SetCollidableLayers)
        .Property("_interpolate", &CharacterMotor::SetInterpolate)
        .Property("_maxMovementIterations", &CharacterMotor::SetMaxMovementIterations)
        .Property("_maxDecollisionIterations", &CharacterMotor::SetMaxDecollisionIterations)
        .Property("_moveWithMovingBodies", &CharacterMotor::SetMoveWithMovingBodies)
        .Property("_preserveMovingBodyMomentum", &CharacterMotor::SetPreserveMovingBodyMomentum);
}

// The follow point is the one entry bound as a Field, written straight into the member. Nothing
// that must react to it can therefore rely on a setter having run.
void CharacterController::RegisterFields(FieldRegistry<CharacterController>& r) {
    r.Property("_maxStableMoveSpeed", &CharacterController::SetMaxStableMoveSpeed)
        .Property("_stableMovementSharpness", &CharacterController::SetStableMovementSharpness)
        .Property("_orientationSharpness", &CharacterController::SetOrientationSharpness)
        .Property("_maxAirMoveSpeed", &CharacterController::SetMaxAirMoveSpeed)
        .Property("_airAccelerationSpeed", &CharacterController::SetAirAccelerationSpeed)
        .Property("_drag", &CharacterController::SetDrag)
        .Property("_allowJumpingWhenSliding", &CharacterController::SetAllowJumpingWhenSliding)
        .Property("_jumpUpSpeed", &CharacterController::SetJumpUpSpeed)
        .Property("_jumpPreGroundingGraceTime", &CharacterController::SetJumpPreGroundingGraceTime)
        .Property("_jumpPostGroundingGraceTime", &CharacterController::SetJumpPostGroundingGraceTime)
        .Property("_gravity", &CharacterController::SetGravity)
        .Property("_crouchedCapsuleHeight", &CharacterController::SetCrouchedCapsuleHeight)
        .Field("_cameraFollowPoint", &CharacterController::_cameraFollowPoint);
}

// These strings are what data names the components by. They match the class names but do not
// follow them when a class is renamed.
void RegisterCharacterTypes() {
    RegisterComponent<CharacterMotor>("CharacterMotor");
    RegisterComponent<CharacterController>("CharacterController");
}

} // namespace engine
