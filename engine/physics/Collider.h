#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsTag.h"

#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

template <typename T>
class FieldRegistry;

class PhysicsWorld;
class Rigidbody;

// Base of every collider. A collider belongs to the nearest enabled Rigidbody on its object or above it
// (a compound body when there are several); without one it is static. A trigger reports overlaps instead of
// colliding. Changing a property rebuilds the collider before the next step. Main thread only.
class Collider : public Component {
public:
    // Designer data keys (see PhysicsDesignerData.cpp).
    static void RegisterFields(FieldRegistry<Collider>& r);

    ~Collider() override;

    // Offset of the shape from the transform, in the transform's local (scaled) space.
    [[nodiscard]] Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);
    [[nodiscard]] bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Null uses the default material (friction 0.6, no bounce, average combine).
    [[nodiscard]] const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);

    // The body this collider is part of, or null when it is static (or not in the world).
    [[nodiscard]] Rigidbody* attachedRigidbody() const { return _body; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

    // The shape in the collider's own frame, centred on center(); scale is the absolute world scale.
    [[nodiscard]] virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const = 0;
    // Volume at that scale, used to share the body's mass between its colliders.
    [[nodiscard]] virtual float Volume(Vector3 scale) const = 0;
    // Whether the shape can move with a dynamic body (a concave mesh cannot).
    [[nodiscard]] virtual bool CanBeDynamic() const { return true; }
    // Subclasses call this after a change of their shape's parameters.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Rigidbody;

    Vector3 _center;
    bool _isTrigger = false;
    std::shared_ptr<PhysicMaterial> _sharedMaterial;

    // Run-time state owned by the physics world while the collider is registered.
    PhysicsWorld* _world = nullptr;
    Rigidbody* _body = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object; // own object of a static or trigger collider
    physics_detail::PhysicsTag _tag;
    Vector3 _builtScale;
    Vector3 _localPosition;    // shape frame in the body's frame (or in world space when static)
    Quaternion _localRotation;
    uint32_t _syncedVersion = 0;
    int _index = -1;           // in the world's list of colliders with an own object
    uint32_t _epoch = 0;       // counts registrations, so a collider that left and came back starts afresh
    bool _rebuild = true;
};

} // namespace engine
