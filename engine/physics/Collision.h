#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <cstdint>
#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter/Stay/Exit receive: the other side of one collider pair in one physics step.
// Valid only during the call; copy the values you keep. The other side's objects read null once destroyed,
// its ids and layer stay readable.
class Collision {
public:
    Collision() = default;

    // The other collider, its object and its body (null for a static collider).
    [[nodiscard]] Collider* collider() const { return _collider.Get(); }
    [[nodiscard]] GameObject* gameObject() const { return _gameObject.Get(); }
    [[nodiscard]] Rigidbody* rigidbody() const { return _rigidbody.Get(); }
    // The other body's transform, or the other collider's when it has no body.
    [[nodiscard]] Transform* transform() const;
    // This side's collider (the one of a compound body that touched).
    [[nodiscard]] Collider* thisCollider() const { return _thisCollider.Get(); }

    [[nodiscard]] int32_t colliderInstanceID() const { return _colliderInstanceId; }
    [[nodiscard]] int32_t gameObjectInstanceID() const { return _gameObjectInstanceId; }
    // Layer of the other collider's object.
    [[nodiscard]] int layer() const { return _layer; }

    // Velocity of the other side relative to this one at the first contact point, before the solver acted:
    // a body falling at 10 m/s onto a floor reads 10 m/s along the contact normal.
    [[nodiscard]] Vector3 relativeVelocity() const { return _relativeVelocity; }
    // Total impulse applied to this side by the pair during the step (normal and friction), in N·s.
    [[nodiscard]] Vector3 impulse() const { return _impulse; }

    // Exits carry no points.
    [[nodiscard]] int contactCount() const { return static_cast<int>(_contacts.size()); }
    [[nodiscard]] const ContactPoint& GetContact(int index) const { return _contacts[static_cast<size_t>(index)]; }
    [[nodiscard]] std::span<const ContactPoint> contacts() const { return _contacts; }

private:
    friend class ContactTracker;
    Ref<Collider> _collider;
    Ref<GameObject> _gameObject;
    Ref<Rigidbody> _rigidbody;
    Ref<Collider> _thisCollider;
    int32_t _colliderInstanceId = 0;
    int32_t _gameObjectInstanceId = 0;
    int _layer = 0;
    Vector3 _relativeVelocity;
    Vector3 _impulse;
    std::span<const ContactPoint> _contacts;
};

} // namespace engine
