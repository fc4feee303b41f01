#pragma once

// Internal to engine/physics: what every Bullet collision object points back to (its user pointer).

namespace engine {
class Rigidbody;
class Collider;
} // namespace engine

namespace engine::physics_detail {

struct PhysicsTag {
    // The body's own object: body set, collider null (the collider comes from the shape's child index).
    // A static or trigger collider's own object: collider set, body set when the collider follows one.
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    int layer = 0;
    bool detectCollisions = true;
    bool trigger = false;
    bool dynamic = false;
};

} // namespace engine::physics_detail
