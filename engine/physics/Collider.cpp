/*
 * Registers a collider with its physics world while it is enabled and reports changes to that
 * world. A shape change only sets flags on the collider, its body and the world, while a trigger
 * switch takes the collider out and adds it again.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (_world)
        _world->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Of(gameObject().world()).AddCollider(*this); }

void Collider::OnDisable() {
    if (_world)
        _world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    _rebuild = true;
    if (_body)
        _body->MarkRebuild();
    if (_world)
        _world->MarkStructureDirty();
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger)
        return;
    // Held in a local so that adding the collider back does not depend on what removal does to
    // _world.
    PhysicsWorld* world = _world;
    if (world)
        world->RemoveCollider(*this);
    _isTrigger = isTrigger;
    _rebuild = true;
    if (world)
        world->AddCollider(*this);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) { _sharedMaterial = std::move(material); }

} // namespace engine
