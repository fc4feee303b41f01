#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

// How far a query shape sinks into one collider: moving the shape by direction * distance separates them.
struct ColliderPenetration {
    Ref<Collider> colliderRef;
    Vector3 direction;     // unit, out of the collider
    float distance = 0.0f; // above 0

    [[nodiscard]] Collider* collider() const { return colliderRef.Get(); }
};

} // namespace engine
