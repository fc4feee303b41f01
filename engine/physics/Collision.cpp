/*
 * Picks the transform that stands for the other side: its body's, else its collider's, else null
 * when neither is left.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* Collision::transform() const {
    if (Rigidbody* body = rigidbody())
        return &body->transform();
    if (Collider* other = collider())
        return &other->transform();
    return nullptr;
}

} // namespace engine
