#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::BulletWorld;
using physics_detail::FromBullet;
using physics_detail::LayerMatrix;
using physics_detail::PhysicsTag;
using physics_detail::TagOf;
using physics_detail::ToBullet;

namespace {

// Shapes are built from sizes without a sign, so a mirrored object gets the same shape as its
// unmirrored twin.
Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// Compares exactly, with no tolerance. A rotation and its negated quaternion count as different.
bool SamePose(Vector3 p, Quaternion q, Vector3 p2, Quaternion q2) {
    return p.x == p2.x && p.y == p2.y && p.z == p2.z && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}

// A collider stays in the world after its body leaves unless it is on its way out itself.
bool StaysInWorld(const Collider& c) {
    if (c.IsDestroyed() || !c.enabled())
        return false;
    // Any inactive ancestor is enough to keep the collider out.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (!t->gameObject().activeInHierarchy())
            return false;
    return true;
}

} // namespace

// BulletWorld is built from the layer matrix, so _layers has to be declared before _bullet in the
// class: members are initialised in that order.
PhysicsWorld::PhysicsWorld()
    : _layers(std::make_unique<LayerMatrix>()),
      _bullet(std::make_unique<BulletWorld>(*_layers)),
      _contacts(std::make_unique<ContactTracker>()) {
    // The last argument asks for the call before each tick instead of after it. `this` becomes the
    // world's user info, which PreTick reads back.
    _bullet->world.setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
    _bullet->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

// Each Remove call shortens the list it draws from, which is what ends these loops. Joints go
// first because their constraints refer to the bodies.
PhysicsWorld::~PhysicsWorld() {
    // The World destroys its objects before its systems, so normally nothing is left; let go of what is.
    while (!_joints.empty())
        RemoveJoint(*_joints.back());
    while (!_ownColliders.empty()) {
        Collider& c = *_ownColliders.back();
        RemoveCollider(c);
    }
    while (!_bodies.empty())
        RemoveBody(*_bodies.back());
}

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.GetOrAddSystem<PhysicsWorld>(); }

btDynamicsWorld& PhysicsWorld::RawBulletWorld() { return _bullet->world; }

// Finds the collider behind a Bullet object. A static or trigger collider has an object of its
// own, which names it directly. A body's object stands for all its solid colliders, so the shape
// part picks one. Callers must expect null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int shapePart) {
    const PhysicsTag* tag = TagOf(object);
    if (!tag)
        return nullptr;
    if (tag->collider)
        return tag->collider;
    return tag->body ? tag->body->ColliderForShapePart(shapePart) : nullptr;
}

Vector3 PhysicsWorld::gravity() const { return FromBullet(_bullet->world.getGravity()); }

// Bullet does not integrate sleeping bodies, so those that use gravity are activated.
void PhysicsWorld::SetGravity(Vector3 gravity) {
    _bullet->world.setGravity(ToBullet(gravity));
    for (Rigidbody* body : _bodies)
        if (body->_useGravity)
            body->_body->activate();
}

// Each row is a mask of the layers that one layer collides with. Both rows are written to keep the
// table symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5. The range check also
// keeps the shifts defined.
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        LogError("IgnoreLayerCollision: layers must be 0..31, not " + std::to_string(layer1) + " and " +
                 std::to_string(layer2) + ".");
        return;
    }
    auto set = [&](int a, int b) {
        if (ignore)
            _layers->rows[static_cast<size_t>(a)] &= ~(1u << b);
        else
            _layers->rows[static_cast<size_t>(a)] |= (1u << b);
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // Existing pairs were admitted under the old rule; every object re-enters so they are judged again.
    for (Rigidbody* body : _bodies)
        body->MarkReadd();
    // A rebuild takes the object out of Bullet and puts it back, which is the re-entry needed
    // here.
    for (Collider* c : _ownColliders)
        c->_rebuild = true;
    _structureDirty = true;
}

// Layers out of range answer false without a log entry, unlike the setter.
bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
        return false;
    return !_layers->Collide(layer1, layer2);
}

// ---- registration ----

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body._world)
        return;
    body._world = this;
    body._index = static_cast<int>(_bodies.size());
    _bodies.push_back(&body);
    // Appended out of order; _orderDirty has the next flush sort it by depth before a step uses
    // it.
    _bodiesByDepth.push_back(&body);
    _orderDirty = true;
    body._tag.layer = body.gameObject().layer();
    body._rebuild = true;
    body._readd = true;
    body._syncedVersion = body.transform().ChangeVersion() - 1; // take the transform's pose at the first flush
    // Previous, current and displayed pose start out equal, so interpolation has nothing to blend
    // until the body moves.
    body._currentPosition = body._previousPosition = body._displayedPosition = body.transform().position();
    body._currentRotation = body._previousRotation = body._displayedRotation = body.transform().rotation();
    _structureDirty = true;

    // Colliders below that were static, or part of a body higher up, now belong to this one.
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        // FindBody returns the nearest body upwards, so colliders that belong to a body further
        // down are left with it.
        if (c->_world != this || c->_body == &body || FindBody(*c, nullptr) != &body)
            continue;
        DetachCollider(*c);
        AttachCollider(*c);
    }
}

// The order matters. The body leaves Bullet and loses its _world first, so that FindBody passes
// over it when its colliders look for a new home. Solid colliders then join the next body up or
// become static objects.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body._world != this)
        return;
    LeaveBullet(body);
    SwapRemove(_bodies, body);
    std::erase(_bodiesByDepth, &body);
    body._world = nullptr;

    std::vector<Collider*> colliders;
    colliders.swap(body._colliders);
    for (Collider* c : colliders) {
        // A collider that does not stay ends up with no body and in no list, so its own removal
        // later only has to clear _world.
        c->_body = nullptr;
        if (StaysInWorld(*c))
            AttachCollider(*c);
    }
    // Triggers that followed this body follow the next one up, or stay where they are.
    for (size_t i = 0; i < _ownColliders.size(); ++i) {
        Collider& c = *_ownColliders[i];
        if (c._body != &body)
            continue;
        c._body = FindBody(c, &body);
        c._rebuild = true;
        _structureDirty = true;
    }
    // The shape stays referenced by the Bullet body until it is rebuilt; drop it now that no collider owns it.
    body._body->setCollisionShape(physics_detail::SharedEmptyShape());
    body._compound.reset();
}

// Registers the collider and lets AttachCollider decide whether it joins a body's shape or gets an
// object of its own.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._world)
        return;
    collider._world = this;
    collider._rebuild = true;
    ++collider._epoch;
    _structureDirty = true;
    AttachCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._world != this)
        return;
    DetachCollider(collider);
    collider._world = nullptr;
}

// Walks up from the collider's own object and returns the nearest body registered here. Bodies
// being destroyed, and the excluded one, are passed over as if absent.
Rigidbody* PhysicsWorld::FindBody(const Collider& collider, const Rigidbody* excluded) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body != excluded && body->_world == this && !body->IsDestroyed())
                return body;
        }
    }
    return nullptr;
}

// A collider has one of two homes. A solid one with a body above it becomes part of that body's
// shape. Triggers, and solid ones without a body, get their own Bullet object and are listed in
// _ownColliders. A trigger still remembers its body, so that it can follow it.
void PhysicsWorld::AttachCollider(Collider& collider) {
    Rigidbody* body = FindBody(collider, nullptr);
    collider._body = body;
    if (!collider._isTrigger && body) {
        body->_colliders.push_back(&collider);
        body->MarkRebuild();
        return;
    }
    if (!collider._isTrigger && !collider.CanBeDynamic()) {
        // Nothing to check here: a concave mesh without a body is the usual static case.
    }
    // An index of zero or more marks a collider with its own object; DetachCollider relies on
    // this.
    collider._index = static_cast<int>(_ownColliders.size());
    _ownColliders.push_back(&collider);
    collider._rebuild = true;
    _structureDirty = true;
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    if (collider._index >= 0) {
        LeaveBullet(collider);
        SwapRemove(_ownColliders, collider);
    } else if (Rigidbody* body = collider._body) {
        // Must come before the rebuild, or the new shape would include this collider again.
        std::erase(body->_colliders, &collider);
        // The body's shape may point at this collider's shape, which can die with it: rebuild now.
        if (body->_inBullet)
            RebuildBody(*body);
        else
            body->MarkRebuild();
    }
    collider._body = nullptr;
}

// ---- building ----

void PhysicsWorld::RebuildCollider(Collider& collider) {
    // The scale is baked into the shape. It is remembered so that a later scale change can be
    // noticed. Assigning the new shape may free the old one, so callers first make sure that
    // Bullet no longer uses it.
    collider._builtScale = AbsScale(collider.transform());
    collider._shape = collider.BuildShape(collider._builtScale);
    collider._rebuild = false;
}

// Rebuilds everything that depends on the body's colliders: their poses in the body, the centre of
// mass, the collision shape and the inertia. The body is out of Bullet meanwhile, which also drops
// its joints; FlushStructure rebuilds them after the bodies.
void PhysicsWorld::RebuildBody(Rigidbody& body) {
    // The simulated pose is the truth for a body already in the world; a new one starts at its transform.
    const Vector3 position = body._inBullet ? body.position() : body.transform().position();
    // Both pose values are read before _centerOfMass changes below, because the Bullet pose only
    // gives the body's origin together with the old offset.
    const Quaternion rotation = body._inBullet ? body.rotation() : body.transform().rotation();
    LeaveBullet(body);
    btRigidBody& rb = *body._body;
    // The shared empty shape stands in so that the Bullet body does not point at the compound
    // freed on the next line.
    rb.setCollisionShape(physics_detail::SharedEmptyShape());
    body._compound.reset();

    const Quaternion toBody = Quaternion::Inverse(body.transform().rotation());
    const Vector3 origin = body.transform().position();
    float totalVolume = 0.0f;
    Vector3 weighted;
    for (Collider* c : body._colliders) {
        // A concave mesh is built as its hull while its body is dynamic, so it follows the kinematic switch.
        const bool concave = c->_shape && c->_shape->isConcave();
        // Besides the flag, a missing shape and a changed scale, a mismatch with the kinematic
        // state forces a rebuild: a concave shape on a dynamic body, or a hull on a kinematic one.
        if (c->_rebuild || !c->_shape || !(AbsScale(c->transform()) == c->_builtScale) ||
            (!c->CanBeDynamic() && concave == !body._isKinematic))
            RebuildCollider(*c);
        const Transform& t = c->transform();
        // Taken from the transforms on both sides, not the simulated pose, so the offset is right
        // even while the two differ.
        c->_localPosition = toBody * (t.TransformPoint(c->_center) - origin);
        c->_localRotation = (toBody * t.rotation()).Normalized();
        // The floor keeps the total above zero when a collider has no volume, as the total is a
        // divisor below.
        const float volume = std::max(c->Volume(c->_builtScale), 1e-9f);
        totalVolume += volume;
        weighted += c->_localPosition * volume;
        if (!c->CanBeDynamic() && !body._isKinematic)
            LogError("MeshCollider on '" + c->Name() +
                     "': a concave mesh cannot move with a dynamic body; it is used as its convex hull. Set convex.");
    }
    const size_t count = body._colliders.size();
    // The average of the collider positions weighted by volume: volume 1 at x = 0 and volume 3 at
    // x = 4 give x = 12 / 4 = 3. Without colliders it is the body's origin.
    body._centerOfMass = count == 0 ? Vector3::Zero() : weighted / totalVolume;

    btVector3 inertia(0, 0, 0);
    if (count == 0) {
        // Bullet reads zero inertia as unable to turn, so a body without colliders gets its mass
        // on each axis.
        inertia = btVector3(1, 1, 1) * body._mass;
    } else if (count == 1 && Quaternion::Angle(body._colliders[0]->_localRotation, Quaternion::Identity()) < 1e-3f) {
        Collider& only = *body._colliders[0];
        // A single collider that is not rotated needs no compound. Its shape is centred on the
        // Bullet body, and the centre of mass carries the offset.
        body._centerOfMass = only._localPosition;
        rb.setCollisionShape(only._shape.get());
        // Bullet's concave shapes have no usable inertia of their own. They occur with kinematic
        // bodies, where EnterBullet sets zero mass anyway.
        if (!only._shape->isConcave())
            only._shape->calculateLocalInertia(body._mass, inertia);
    } else {
        // Children are added in the order of _colliders, so the child index that Bullet reports in
        // a hit also follows that order.
        body._compound = std::make_unique<btCompoundShape>(false, static_cast<int>(count));
        for (Collider* c : body._colliders) {
            // Child poses are relative to the centre of mass, which is the origin of the Bullet
            // body.
            const Vector3 offset = c->_localPosition - body._centerOfMass;
            body._compound->addChildShape(ToBullet(offset, c->_localRotation), c->_shape.get());
            // Each child's inertia about its own axes, turned into the body's axes (diagonal kept) and moved to
            // the centre of mass.
            const float m = body._mass * std::max(c->Volume(c->_builtScale), 1e-9f) / totalVolume;
            btVector3 local(0, 0, 0);
            if (!c->_shape->isConcave())
                c->_shape->calculateLocalInertia(m, local);
            const btMatrix3x3 r(ToBullet(c->_localRotation));
            const btVector3 d = ToBullet(offset);
            for (int row = 0; row < 3; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 3; ++k)
                    sum += r[row][k] * r[row][k] * local[k];
                // The second term moves the child's inertia to the common centre. With m = 2 and
                // an offset of (3, 0, 0), it adds 0 about x and 2 * 9 = 18 about y and z.
                inertia[row] += sum + m * (d.length2() - d[row] * d[row]);
            }
        }
        rb.setCollisionShape(body._compound.get());
    }
    body._inertia = FromBullet(inertia);
    body._inertia = Vector3(std::abs(body._inertia.x), std::abs(body._inertia.y), std::abs(body._inertia.z));

    const btTransform pose = ToBullet(position + rotation * body._centerOfMass, rotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    body._rebuild = false;
    // Entering last lets Bullet compute its bounds from the final shape and pose.
    EnterBullet(body);
}

// Sets mass, flags and tag from the body's current settings, then adds it to Bullet. The body must
// be out of the world when this is called, so changes of kinematic state go through leaving and
// entering.
void PhysicsWorld::EnterBullet(Rigidbody& body) {
    btRigidBody& rb = *body._body;
    // Read before anything below can change it, so that a sleeping body returns to sleep after a
    // rebuild or re-entry.
    const int sleeping = rb.getActivationState() == ISLAND_SLEEPING;
    int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body._isKinematic) {
        // Bullet treats zero mass as immovable; the kinematic flag then says that code moves the
        // body.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        const Vector3 i = body._inertia;
        rb.setMassProps(body._mass, btVector3(i.x, i.y, i.z));
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.setCollisionFlags(flags);
    // The world-space inertia depends on the mass and rotation just set, so it is refreshed before
    // the next step.
    rb.updateInertiaTensor();
    body._tag.dynamic = !body._isKinematic;
    body._tag.detectCollisions = body._detectCollisions;
    // SyncBodyTransform compares the object's layer with this copy to notice a change.
    body._tag.layer = body.gameObject().layer();
    // Group 1 and mask -1 let all pairs through Bullet's own group filter, leaving the decision to
    // the layers.
    _bullet->world.addRigidBody(&rb, 1, -1);
    body._inBullet = true;
    body._readd = false;
    body._dampingStep = -1.0f;
    body.ApplyMaterialProperties();
    if (sleeping)
        rb.forceActivationState(ISLAND_SLEEPING);
    else
        body.WakeUp();
    // Triggers riding on this body share its detection switch.
    for (Collider* c : _ownColliders)
        if (c->_body == &body && c->_tag.detectCollisions != body._detectCollisions) {
            c->_rebuild = true;
            _structureDirty = true;
        }
}

// Does nothing for a body already outside. The joints dropped here stay marked, so a later flush
// restores them.
void PhysicsWorld::LeaveBullet(Rigidbody& body) {
    if (!body._inBullet)
        return;
    // Bullet constraints may only join bodies in the world; they are rebuilt when both are back.
    while (!body._joints.empty())
        DropConstraint(*body._joints.back());
    _bullet->world.removeRigidBody(body._body.get());
    body._inBullet = false;
}

// The Bullet object is created once and reused for later entries. Shape, tag, flags and pose are
// set anew each time, because the collider may have changed its body, layer or trigger state while
// it was out.
void PhysicsWorld::EnterBullet(Collider& collider) {
    if (!collider._shape)
        RebuildCollider(collider);
    if (!collider._object) {
        collider._object = std::make_unique<btCollisionObject>();
        collider._object->setUserPointer(&collider._tag);
    }
    btCollisionObject& object = *collider._object;
    object.setCollisionShape(collider._shape.get());
    Rigidbody* body = collider._body;
    PhysicsTag& tag = collider._tag;
    tag.collider = &collider;
    tag.body = body;
    tag.trigger = collider._isTrigger;
    tag.dynamic = false;
    // A collider without a body has no detection switch to follow, so it always detects.
    tag.detectCollisions = body ? body->_detectCollisions : true;
    tag.layer = collider.gameObject().layer();
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A collider that follows a body is moved by code and so is kinematic; one without a body is
    // static.
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // With this flag Bullet still finds the contacts but lets them push nothing.
    if (collider._isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Placed before it is added, so that the broad phase starts with the right bounds.
    PlaceOwnObject(collider);
    _bullet->world.addCollisionObject(&object, 1, -1);
    // Static objects sleep so Bullet leaves their bounds alone; ones riding on a body stay awake to be tested.
    object.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// The broad phase handle exists only while the object is in the world, so it serves as the test
// for membership and makes a second call harmless.
void PhysicsWorld::LeaveBullet(Collider& collider) {
    if (collider._object && collider._object->getBroadphaseHandle())
        _bullet->world.removeCollisionObject(collider._object.get());
}

// Puts a collider's own object where its transform is or, if it follows a body, at the same offset
// from the simulated pose.
void PhysicsWorld::PlaceOwnObject(Collider& collider) {
    const Transform& t = collider.transform();
    Vector3 position = t.TransformPoint(collider._center);
    Quaternion rotation = t.rotation();
    if (Rigidbody* body = collider._body) {
        // Ride on the simulated pose; the offset from the body comes from the transforms, which move together.
        const Transform& bt = body->transform();
        const Quaternion toBody = Quaternion::Inverse(bt.rotation());
        const Vector3 local = toBody * (position - bt.position());
        const Quaternion localRotation = toBody * rotation;
        const Quaternion bodyRotation = body->rotation();
        // Without rotation, a body displayed at x = 10 but simulated at 10.5 carries a collider
        // displayed at 12 to 12.5.
        position = body->position() + bodyRotation * local;
        rotation = (bodyRotation * localRotation).Normalized();
    }
    collider._object->setWorldTransform(ToBullet(position, rotation));
    collider._object->setInterpolationWorldTransform(collider._object->getWorldTransform());
    if (collider._object->getBroadphaseHandle())
        _bullet->world.updateSingleAabb(collider._object.get());
    collider._syncedVersion = t.ChangeVersion();
}

// Step calls this before the simulation, once requested moves are in, and again after it, so
// triggers are at the bodies' poses both when Bullet looks for pairs and when contacts are
// collected.
void PhysicsWorld::PlaceFollowers() {
    for (Collider* c : _ownColliders)
        if (c->_body && c->_object && c->_object->getBroadphaseHandle())
            PlaceOwnObject(*c);
}

// ---- synchronisation ----

void PhysicsWorld::Flush() {
    if (_structureDirty)
        FlushStructure();
    // The first flush makes sure that new objects are in Bullet before their transforms are
    // compared. The comparison can itself mark layer or scale changes, hence the second flush.
    SyncMovedTransforms();
    if (_structureDirty)
        FlushStructure();
    if (_orderDirty)
        SortBodies();
}

void PhysicsWorld::FlushStructure() {
    // Cleared before the work and not after it, so that marks made while building, such as
    // triggers flagged by EnterBullet, are kept for the next flush.
    _structureDirty = false;
    for (size_t i = 0; i < _ownColliders.size(); ++i) {
        Collider& c = *_ownColliders[i];
        // Objects that are unmarked and already in the world keep their place and their contacts.
        if (!c._rebuild && c._object && c._object->getBroadphaseHandle())
            continue;
        LeaveBullet(c);
        if (c._rebuild || !c._shape)
            RebuildCollider(c);
        EnterBullet(c);
    }
    for (Rigidbody* body : _bodies) {
        if (body->_rebuild) {
            RebuildBody(*body);
        } else if (body->_readd || !body->_inBullet) {
            // A re-entry without a rebuild keeps the shape and inertia, which is enough when only
            // layers or filters have changed.
            LeaveBullet(*body);
            EnterBullet(*body);
        }
    }
    // Joints come after the bodies because BuildJoint refuses to work while either body is out of
    // Bullet.
    for (size_t i = 0; i < _joints.size(); ++i)
        if (_joints[i]->_rebuild)
            BuildJoint(*_joints[i]);
}

// Brings a single body up to date at once, without waiting for the next flush. During a step it
// does nothing, as Bullet must not gain or lose objects while it is simulating.
void PhysicsWorld::SettleBody(Rigidbody& body) {
    if (_stepping || body._world != this)
        return;
    if (body._rebuild) {
        RebuildBody(body);
    } else if (!body._inBullet) {
        EnterBullet(body);
    }
}

void PhysicsWorld::SyncBodyTransform(Rigidbody& body) {
    if (body.gameObject().layer() != body._tag.layer)
        body.MarkReadd();
    const Transform& t = body.transform();
    // An equal version means that nothing has written the transform since this class last did.
    if (t.ChangeVersion() == body._syncedVersion)
        return;
    // WriteBack marked this body because a parent's write moved it. If the version has changed
    // again since then, something else moved it and it is teleported below.
    if (body._carried && body._carriedVersion == t.ChangeVersion() && body._isKinematic && body._inBullet) {
        // Left to the step's moves, which carry it with its parent body (ApplyMoves).
        body._displayedPosition = t.position();
        body._displayedRotation = t.rotation();
        body._syncedVersion = t.ChangeVersion();
        return;
    }
    body._carried = false;
    TeleportBody(body, t.position(), t.rotation());
    _orderDirty = true; // a parent change also shows up as a move
}

// Takes in transform changes made since the last write. Bodies come first, because the colliders
// that follow them are placed from their poses.
void PhysicsWorld::SyncMovedTransforms() {
    for (Rigidbody* body : _bodies)
        SyncBodyTransform(*body);
    for (Collider* c : _ownColliders) {
        if (!c->_object || !c->_object->getBroadphaseHandle())
            continue;
        if (c->gameObject().layer() != c->_tag.layer) {
            // The layer is copied into the tag when the object enters Bullet, so a change needs a
            // re-entry.
            c->_rebuild = true;
            _structureDirty = true;
            continue;
        }
        const Transform& t = c->transform();
        if (c->_body) {
            PlaceOwnObject(*c);
        } else if (t.ChangeVersion() != c->_syncedVersion) {
            // A new scale needs a new shape, while a plain move only needs the object placed
            // again.
            if (!(AbsScale(t) == c->_builtScale)) {
                c->_rebuild = true;
                _structureDirty = true;
            } else {
                PlaceOwnObject(*c);
            }
        }
    }
}

// Jumps to a pose without sweeping through the space between. Simulation, pose history and
// transform all end up at the same place, so interpolation does not draw the body gliding there.
void PhysicsWorld::TeleportBody(Rigidbody& body, Vector3 position, Quaternion rotation) {
    Transform& t = body.transform();
    if (body._inBullet) {
        btRigidBody& rb = *body._body;
        const btTransform pose = ToBullet(position + rotation * body._centerOfMass, rotation);
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        _bullet->world.updateSingleAabb(&rb);
        // The forced form wakes kinematic bodies too, which a plain activate() skips.
        rb.activate(true);
        // A kinematic body's velocity is the one Bullet derived from its last move; a jump is no move, so
        // nothing of it may stay to be handed on when the body turns dynamic.
        if (body._isKinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    body._previousPosition = body._currentPosition = position;
    body._previousRotation = body._currentRotation = rotation;
    // Writing an unchanged pose is avoided, since it could raise the change version for nothing.
    if (!SamePose(t.position(), t.rotation(), position, rotation))
        t.SetPositionAndRotation(position, rotation);
    body._displayedPosition = position;
    body._displayedRotation = rotation;
    // Read after the write above, so that the next sync does not mistake it for an outside move.
    body._syncedVersion = t.ChangeVersion();
}

// Parents first, so a kinematic body carried by its parent body follows where the parent's move put it.
void PhysicsWorld::ApplyMoves() {
    for (Rigidbody* body : _bodiesByDepth) {
        // The mark is good for one step; WriteBack sets it again if a parent moves the body again.
        const bool carried = body->_carried;
        body->_carried = false;
        if (!body->_hasMovePosition && !body->_hasMoveRotation) {
            if (carried && body->_isKinematic && body->_inBullet)
                CarryWithParent(*body);
            continue;
        }
        // A request for only one half of the pose keeps the simulated value of the other half.
        const Vector3 position = body->_hasMovePosition ? body->_movePosition : body->position();
        const Quaternion rotation = body->_hasMoveRotation ? body->_moveRotation : body->rotation();
        // Cleared before the check below, so a request made to a body outside Bullet is dropped
        // instead of being applied later.
        body->_hasMovePosition = false;
        body->_hasMoveRotation = false;
        if (!body->_inBullet)
            continue;
        if (body->_isKinematic) {
            // A kinematic body sweeps to its target and gains a velocity from it, while a dynamic
            // one jumps.
            CarryKinematic(*body, position, rotation);
        } else {
            TeleportBody(*body, position, rotation);
        }
    }
}

// The body keeps its place relative to its nearest parent body as the transforms have it, taken onto the
// parent's simulated pose (not its displayed one, which interpolation moves unevenly from step to step).
void PhysicsWorld::CarryWithParent(Rigidbody& body) {
    const Transform& t = body.transform();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        const Rigidbody* parent = p->gameObject().GetComponent<Rigidbody>();
        // Objects in between without a usable body are skipped, so the offset is measured from the
        // nearest ancestor that is simulated.
        if (!parent || parent->_world != this || !parent->_inBullet)
            continue;
        const Quaternion toParent = Quaternion::Inverse(p->rotation());
        const Vector3 local = toParent * (t.position() - p->position());
        const Quaternion localRotation = toParent * t.rotation();
        const Quaternion rotation = parent->rotation();
        CarryKinematic(body, parent->position() + rotation * local, (rotation * localRotation).Normalized());
        return;
    }
    // With no simulated parent, the transform's own pose is the target.
    CarryKinematic(body, t.position(), t.rotation());
}

// Bullet derives the kinematic body's velocity from the last pose to this one, so it sweeps there.
void PhysicsWorld::CarryKinematic(Rigidbody& body, Vector3 position, Quaternion rotation) {
    btRigidBody& rb = *body._body;
    // Only the world transform is set. Bullet takes the velocity from the difference to the
    // interpolation transform, so setting both, as TeleportBody does, would make the body appear
    // at rest.
    rb.setWorldTransform(ToBullet(position + rotation * body._centerOfMass, rotation));
    // Bullet skips sleeping bodies when it derives kinematic velocities, so the body must be awake
    // for the move to count.
    if (rb.getActivationState() == ISLAND_SLEEPING)
        rb.forceActivationState(DISABLE_DEACTIVATION);
    body._movedThisStep = true;
}

void PhysicsWorld::SortBodies() {
    for (Rigidbody* body : _bodiesByDepth) {
        int depth = 0;
        for (const Transform* t = body->transform().parent(); t; t = t->parent())
            ++depth;
        body->_depth = depth;
    }
    // Stable and in place: any teleport marks the order dirty (bodies carried by a walking parent do so every
    // step), and the list is nearly always sorted already, so this is one pass that allocates nothing, where
    // std::stable_sort takes a scratch buffer from the heap each time.
    for (size_t i = 1; i < _bodiesByDepth.size(); ++i) {
        Rigidbody* body = _bodiesByDepth[i];
        size_t j = i;
        for (; j > 0 && _bodiesByDepth[j - 1]->_depth > body->_depth; --j)
            _bodiesByDepth[j] = _bodiesByDepth[j - 1];
        _bodiesByDepth[j] = body;
    }
    _orderDirty = false;
}

// Lets code that has just moved transforms make queries see the new poses without waiting for a
// step.
void PhysicsWorld::SyncTransforms() { Flush(); }

// ---- stepping ----

void PhysicsWorld::PreTick(btDynamicsWorld* world, float /*dt*/) {
    // Stores each body's velocities and centre of mass as they are before Bullet's solver changes
    // them in this tick.
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (Rigidbody* body : self->_bodies) {
        const btRigidBody& rb = *body->_body;
        const btVector3& v = rb.getLinearVelocity();
        const btVector3& w = rb.getAngularVelocity();
        const btVector3& c = rb.getCenterOfMassPosition();
        body->_preLinear = Vector3(v.x(), v.y(), v.z());
        body->_preAngular = Vector3(w.x(), w.y(), w.z());
        body->_preCenter = Vector3(c.x(), c.y(), c.z());
    }
}

void PhysicsWorld::OnFixedStep() {
    World* world = World::CurrentOrNull();
    // Falls back to a step of 0.02 when there is no current world to ask.
    Step(world ? world->TimeData().fixedDeltaTime : 0.02f);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || _stepping)
        return;
    _stepping = true;
    Flush();
    for (Rigidbody* body : _bodies)
        body->ApplyDamping(dt);
    ApplyMoves();
    PlaceFollowers();
    _bullet->world.stepSimulation(dt, 0, dt);
    RecordStepPoses(); // before the joints, whose projection reads and corrects these poses
    AfterStepJoints();
    PlaceFollowers();
    _contacts->Collect(_bullet->dispatcher);
    WriteBack(false, 1.0f);
    _stepping = false;
    _contacts->Dispatch();
}

void PhysicsWorld::RecordStepPoses() {
    for (Rigidbody* body : _bodies) {
        body->_previousPosition = body->_currentPosition;
        body->_previousRotation = body->_currentRotation;
        if (!body->_inBullet)
            continue;
        body->SimulatedPose(body->_currentPosition, body->_currentRotation);
        body->_movedThisStep = false;
    }
}

// Runs after the fixed steps and moves interpolated bodies to where they should appear between the
// last two poses.
void PhysicsWorld::OnAfterFixedSteps() {
    World* world = World::CurrentOrNull();
    if (!world)
        return;
    Flush();
    const TimeState& time = world->TimeData();
    const double dt = time.fixedDeltaTime;
    // The share of a step that has passed since the last one: with dt = 0.02, time 1.015 and fixed
    // time 1.0 it is 0.75. A dt of zero gives 1, the newest pose.
    const float alpha = dt > 0.0 ? static_cast<float>(std::clamp((time.time - time.fixedTime) / dt, 0.0, 1.0)) : 1.0f;
    WriteBack(true, alpha);
}

// Parents first, so a body written after its parent body ends where the simulation says. A body this pass does
// not own is written again only when a parent's write moved it; a kinematic one then follows its parent.
void PhysicsWorld::WriteBack(bool frame, float alpha) {
    // Called with `frame` false at the end of a step, it serves the bodies without interpolation;
    // called with true after the fixed steps, it serves the interpolated ones.
    for (Rigidbody* body : _bodiesByDepth) {
        if (!body->_inBullet)
            continue;
        Transform& t = body->transform();
        if (body->_isKinematic && t.ChangeVersion() != body->_syncedVersion) {
            // A parent's write in this pass moved it: a kinematic body goes where its transform is, so it
            // stays there and is carried along at the next sync instead of being written back.
            body->_carried = true;
            body->_carriedVersion = t.ChangeVersion();
            continue;
        }
        const bool interpolated = body->_interpolation == RigidbodyInterpolation::Interpolate;
        // Starts from the pose last shown, so a body not served by this pass is put back there if
        // a parent's write moved it.
        Vector3 position = body->_displayedPosition;
        Quaternion rotation = body->_displayedRotation;
        bool write = t.ChangeVersion() != body->_syncedVersion;
        if (interpolated == frame) {
            if (interpolated) {
                position = Vector3::LerpUnclamped(body->_previousPosition, body->_currentPosition, alpha);
                rotation = Quaternion::Slerp(body->_previousRotation, body->_currentRotation, alpha);
            } else {
                position = body->_currentPosition;
                rotation = body->_currentRotation;
            }
            // Resting bodies show the same pose again and are not written, which leaves their
            // transforms' change versions alone.
            write = write || !SamePose(position, rotation, body->_displayedPosition, body->_displayedRotation);
        }
        if (!write)
            continue;
        t.SetPositionAndRotation(position, rotation);
        body->_displayedPosition = position;
        body->_displayedRotation = rotation;
        // Marks the write as this class's own; without it SyncBodyTransform would teleport the
        // body at the next flush.
        body->_syncedVersion = t.ChangeVersion();
    }
}

} // namespace engine
