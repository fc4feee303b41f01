#pragma once

#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine {

// One point of a contact, as seen by the component receiving it: the normal points from the other collider
// towards this one and the impulse is the one applied to this side at this point in the step.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Vector3 impulse;
    // Negative while the shapes overlap.
    float separation = 0.0f;
    int32_t thisColliderInstanceID = 0;
    int32_t otherColliderInstanceID = 0;
};

} // namespace engine
