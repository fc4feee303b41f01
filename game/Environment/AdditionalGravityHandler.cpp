#include "game/Environment/AdditionalGravityHandler.h"

#include "engine/physics/ForceMode.h"

namespace Tumblewick {

void AdditionalGravityHandler::Reset() {
    _groundChecker = GetComponent<GroundChecker>();
    _rigidbody = GetComponent<engine::Rigidbody>();
}

void AdditionalGravityHandler::FixedUpdate() {
    GroundChecker* checker = _groundChecker.Get();
    engine::Rigidbody* body = _rigidbody.Get();
    if (!checker || !body || checker->IsGrounded())
        return;
    // The cap comes before this step's push, so the fall may pass it by one step's gain.
    engine::Vector3 velocity = body->velocity();
    if (velocity.y < -_maxDownwardVelocity) {
        velocity.y = -_maxDownwardVelocity;
        body->SetVelocity(velocity);
    }
    body->AddForce(engine::Vector3::Down() * (_extraGravity * body->mass()), engine::ForceMode::Acceleration);
}

} // namespace Tumblewick
