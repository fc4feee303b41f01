/*
 * Turns two designer points into one force vector when the component is enabled, then adds that
 * vector to the rigidbody of each collider reported as staying in the zone. Points moved
 * afterwards change nothing until the next enable.
 */
#include "game/Environment/AccelerationTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

namespace Tumblewick {

void AccelerationTrack::OnEnable() {
    engine::Transform* start = _startCoordinatePoint.Get();
    engine::Transform* end = _endCoordinatePoint.Get();
    if (!start || !end) {
        _forceDirection = engine::Vector3::Zero();
        if (!_warnedMissingPoints) {
            _warnedMissingPoints = true;
            engine::LogWarning("[AccelerationTrack] '" + gameObject().Name() +
                               "' needs _startCoordinatePoint and _endCoordinatePoint; it pushes nothing.");
        }
        return;
    }
    // With the points 4 apart along z and _accelerationForce at 10 the push is (0, 0, 40).
    // Coinciding points or a zero force give the zero vector, on which OnTriggerStay returns
    // early.
    _forceDirection = (end->position() - start->position()) * _accelerationForce;
}

void AccelerationTrack::OnTriggerStay(engine::Collider& other) {
    if (_forceDirection == engine::Vector3::Zero())
        return;
    if (engine::Rigidbody* body = other.gameObject().GetComponent<engine::Rigidbody>())
        body->AddForce(_forceDirection, engine::ForceMode::Force);
}

} // namespace Tumblewick
