#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or sphere cast.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> colliderRef;

    [[nodiscard]] Collider* collider() const { return colliderRef.Get(); }
    // The collider's body, or null for a static collider.
    [[nodiscard]] Rigidbody* rigidbody() const;
    // The body's transform, or the collider's.
    [[nodiscard]] Transform* transform() const;
};

} // namespace engine
