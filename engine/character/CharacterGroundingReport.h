#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

// What the motor found under the capsule at the end of a step.
struct CharacterGroundingReport {
    bool foundAnyGround = false;  // something within the probe, stable or not
    bool isStableOnGround = false; // standing: ground within the max slope
    bool snappingPrevented = false;
    Vector3 groundNormal = Vector3::Up();
    Vector3 groundPoint;
    Ref<Collider> groundCollider;
};

} // namespace engine
