#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collider;
}

namespace Tumblewick {

// A trigger zone that pushes every body inside it, each physics step, with a force of
// (end point - start point) x _accelerationForce. The vector is taken when the track is enabled and is not
// normalised, so the push grows with the distance between the points. A body is pushed once per collider
// of its own object inside the zone.
class AccelerationTrack : public engine::Component {
public:
    [[nodiscard]] engine::Vector3 ForceDirection() const { return _forceDirection; }

    void OnEnable() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void RegisterFields(engine::FieldRegistry<AccelerationTrack>& r) {
        r.Field("_accelerationForce", &AccelerationTrack::_accelerationForce)
            .Field("_startCoordinatePoint", &AccelerationTrack::_startCoordinatePoint)
            .Field("_endCoordinatePoint", &AccelerationTrack::_endCoordinatePoint);
    }

    float _accelerationForce = 0.0f;
    engine::Ref<engine::Transform> _startCoordinatePoint;
    engine::Ref<engine::Transform> _endCoordinatePoint;

private:
    engine::Vector3 _forceDirection;
    bool _warnedMissingPoints = false;
};

} // namespace Tumblewick
