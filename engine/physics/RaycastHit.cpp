/*
 * Finds a hit's body and transform through its collider reference at each call, preferring the
 * body's transform; a reference without a collider gives null for both.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    const Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody())
        return &body->transform();
    if (Collider* c = collider())
        return &c->transform();
    return nullptr;
}

} // namespace engine
