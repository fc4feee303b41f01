#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTag.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

using physics_detail::FromBullet;
using physics_detail::PhysicsTag;
using physics_detail::TagOf;

namespace {

// A solid point farther apart than this, with no impulse, is only Bullet looking ahead: not a touch.
constexpr float kContactOffset = 0.01f;

// Puts a in the high half and b in the low half, so a=2, b=5 gives 0x0000000200000005. The casts
// to uint32_t stop a negative id from sign-extending; b=-1 would otherwise overwrite the half that
// holds a.
uint64_t PairKey(int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

bool AwakeDynamic(const btCollisionObject* object) {
    const PhysicsTag* tag = TagOf(object);
    return tag && tag->collider == nullptr && tag->dynamic && object->isActive();
}

// Velocity of a body's material point at p just before the solve, in Bullet axes.
btVector3 PointVelocity(const Rigidbody* body, const btVector3& p, Vector3 linear, Vector3 angular,
                        Vector3 center) {
    if (!body)
        return btVector3(0, 0, 0);
    // The components are copied without an axis conversion, so the inputs must be in Bullet's axes
    // already, as p is.
    const btVector3 w(angular.x, angular.y, angular.z);
    const btVector3 c(center.x, center.y, center.z);
    // Linear velocity plus spin about the centre: w=(0,0,2) with p one unit from c along x adds
    // (0,2,0).
    return btVector3(linear.x, linear.y, linear.z) + w.cross(p - c);
}

// False for a destroyed collider, a disabled one, and one whose object is inactive through itself
// or a parent.
bool Alive(const Ref<Collider>& ref) {
    const Collider* c = ref.Get();
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}

} // namespace

// _raw keeps pointers into the manifolds, so BuildPairs has to copy what it needs before the
// dispatcher changes them. Everything Dispatch reads later is a copy.
void ContactTracker::Collect(btDispatcher& dispatcher) {
    _raw.clear();
    _sequence = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const PhysicsTag* tag0 = TagOf(object0);
        const PhysicsTag* tag1 = TagOf(object1);
        if (!tag0 || !tag1)
            continue;
        const bool trigger = tag0->trigger || tag1->trigger;
        const bool solved = AwakeDynamic(object0) || AwakeDynamic(object1);
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            const float distance = point.getDistance();
            // Triggers need real overlap or touch. A solid point also counts within the offset, or
            // beyond it if it carried an impulse: at 0.005 it is kept, at 0.02 only with an
            // impulse above zero.
            if (trigger ? distance > 0.0f : (distance > kContactOffset && point.getAppliedImpulse() <= 0.0f))
                continue;
            // The collider is looked up per point, by the point's index, so one manifold can feed
            // several pairs.
            Collider* c0 = PhysicsWorld::ColliderOf(object0, point.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(object1, point.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            // Ordering the sides by instance id gives a pair the same key whichever way round
            // Bullet stores the two objects. Without it, a swap between steps would look like an
            // exit and an enter.
            const bool flipped = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = flipped ? c1 : c0;
            Collider* b = flipped ? c0 : c1;
            _raw.push_back({PairKey(a->GetInstanceID(), b->GetInstanceID()), _sequence++, a, b, &point, flipped,
                            trigger, solved});
        }
    }
    BuildPairs();
    Diff();
}

ContactTracker::ContactTracker() {
    constexpr size_t kPairs = 64, kPoints = 256;
    _raw.reserve(kPoints);
    _current.reserve(kPairs);
    _previous.reserve(kPairs);
    _points.reserve(kPoints);
    _flipped.reserve(kPoints);
    _events.reserve(kPairs * 2);
}

void ContactTracker::FillSide(Side& side, Collider& collider) {
    Rigidbody* body = collider._body;
    GameObject& object = collider.gameObject();
    side.collider = &collider;
    side.body = body;
    side.object = &object;
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    side.bodyObject = bodyObject == &object ? nullptr : bodyObject;
    side.colliderId = collider.GetInstanceID();
    side.objectId = object.GetInstanceID();
    side.layer = object.layer();
    side.epoch = collider._epoch;
}

void ContactTracker::BuildPairs() {
    _current.clear();
    _points.clear();
    // The sequence breaks ties because std::sort isn't stable. It keeps a pair's points in
    // manifold order and so fixes which one is first, the point that supplies the trigger flag and
    // the velocity.
    std::sort(_raw.begin(), _raw.end(), [](const RawPoint& x, const RawPoint& y) {
        return x.key != y.key ? x.key < y.key : x.sequence < y.sequence;
    });
    // Each run of equal keys becomes one pair. Keys 7, 7, 9 give a pair with firstPoint 0 and
    // pointCount 2, then one with firstPoint 2 and pointCount 1. Diff relies on _current coming
    // out sorted with unique keys.
    for (size_t i = 0; i < _raw.size();) {
        size_t end = i;
        while (end < _raw.size() && _raw[end].key == _raw[i].key)
            ++end;
        const RawPoint& first = _raw[i];
        Pair pair;
        pair.key = first.key;
        pair.trigger = first.trigger;
        FillSide(pair.a, *first.a);
        FillSide(pair.b, *first.b);
        pair.firstPoint = static_cast<uint32_t>(_points.size());
        pair.pointCount = static_cast<uint32_t>(end - i);

        btVector3 impulse(0, 0, 0);
        for (size_t k = i; k < end; ++k) {
            const RawPoint& raw = _raw[k];
            const btManifoldPoint& p = *raw.point;
            // Bullet's normal points from its second object to its first; seen from side a it must point at a.
            const float sign = raw.flipped ? -1.0f : 1.0f;
            const btVector3 normal = p.m_normalWorldOnB * sign;
            btVector3 applied(0, 0, 0);
            // Normal and friction parts add up to the impulse on the manifold's first object; the
            // sign turns it into the one on side a. When no dynamic side was awake, the point may
            // still hold an earlier step's values, so zero is reported instead.
            if (raw.solved && !raw.trigger)
                applied = (p.m_normalWorldOnB * p.m_appliedImpulse + p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                           p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2) *
                          sign;
            impulse += applied;
            ContactPoint contact;
            contact.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBullet(normal);
            contact.impulse = FromBullet(applied);
            contact.separation = p.getDistance();
            contact.thisColliderInstanceID = pair.a.colliderId;
            contact.otherColliderInstanceID = pair.b.colliderId;
            _points.push_back(contact);
        }
        pair.impulse = FromBullet(impulse);

        // Relative velocity is measured at the pair's first point only, from the velocities saved
        // before the solve, since the solver has already changed the bodies' current ones. A side
        // without a body counts as at rest.
        const btManifoldPoint& p0 = *first.point;
        const btVector3 at = (p0.getPositionWorldOnA() + p0.getPositionWorldOnB()) * 0.5f;
        const Rigidbody* bodyA = first.a->_body;
        const Rigidbody* bodyB = first.b->_body;
        const btVector3 va = bodyA ? PointVelocity(bodyA, at, bodyA->_preLinear, bodyA->_preAngular, bodyA->_preCenter)
                                   : btVector3(0, 0, 0);
        const btVector3 vb = bodyB ? PointVelocity(bodyB, at, bodyB->_preLinear, bodyB->_preAngular, bodyB->_preCenter)
                                   : btVector3(0, 0, 0);
        // Motion of b as seen from a: with va 0 and vb 3 along an axis, side a is told 3 and
        // Deliver negates it to -3 for side b.
        pair.relativeVelocity = FromBullet(vb - va);
        _current.push_back(pair);
        i = end;
    }
}

// Merges two lists sorted by key in one pass. Previous keys {3, 5} against current {5, 8} give
// Exit 3, Stay 5, Enter 8.
void ContactTracker::Diff() {
    _events.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < _previous.size() || j < _current.size()) {
        if (j == _current.size() || (i < _previous.size() && _previous[i].key < _current[j].key)) {
            _events.push_back({Kind::Exit, true, static_cast<uint32_t>(i++)});
        } else if (i == _previous.size() || _current[j].key < _previous[i].key) {
            _events.push_back({Kind::Enter, false, static_cast<uint32_t>(j++)});
        } else {
            const Pair& was = _previous[i];
            const Pair& now = _current[j];
            // The same key isn't enough for a Stay. If either collider's epoch moved on or the
            // pair switched between trigger and solid, the old contact ends as it was recorded and
            // a new one begins.
            if (was.a.epoch == now.a.epoch && was.b.epoch == now.b.epoch && was.trigger == now.trigger) {
                _events.push_back({Kind::Stay, false, static_cast<uint32_t>(j)});
            } else {
                _events.push_back({Kind::Exit, true, static_cast<uint32_t>(i)});
                _events.push_back({Kind::Enter, false, static_cast<uint32_t>(j)});
            }
            ++i;
            ++j;
        }
    }
}

void ContactTracker::Dispatch() {
    // Ends first, so a handler that counts touching colliders never sees one pair twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Event& e : _events) {
            if ((e.kind == Kind::Exit) != (pass == 0))
                continue;
            // These references stay valid only while both lists are left alone, so a handler must
            // not lead back into Collect.
            const Pair& pair = e.fromPrevious ? _previous[e.index] : _current[e.index];
            Deliver(e.kind, pair, true);
            Deliver(e.kind, pair, false);
        }
    }
    // The indices in _events stop matching once the lists are swapped, so the events go first.
    _events.clear();
    _previous.swap(_current);
    _current.clear();
}

bool ContactTracker::StillDeliverable(Kind kind, const Side& me, const Side& other) {
    // An exit needs only the receiver's object, so it still arrives after either collider was
    // disabled or the other one destroyed. Enter and stay need both colliders alive and enabled.
    if (kind == Kind::Exit)
        return IsAlive(me.object);
    return Alive(me.collider) && Alive(other.collider);
}

void ContactTracker::Deliver(Kind kind, const Pair& pair, bool sideA) {
    const Side& me = sideA ? pair.a : pair.b;
    const Side& other = sideA ? pair.b : pair.a;
    GameObject* object = me.object.Get();
    GameObject* bodyObject = me.bodyObject.Get();
    // Ground and walls hear nothing: build no collision for them.
    if ((!HasListener(object) && !HasListener(bodyObject)) || !StillDeliverable(kind, me, other))
        return;

    if (pair.trigger) {
        Collider* otherCollider = other.collider.Get();
        // A trigger handler needs the other collider itself; one already destroyed has nothing to hand over.
        if (!otherCollider)
            return;
        DeliverTo(object, kind, pair, sideA, nullptr, otherCollider);
        DeliverTo(me.bodyObject.Get(), kind, pair, sideA, nullptr, otherCollider);
        return;
    }

    Collision collision;
    collision._collider = other.collider;
    collision._gameObject = other.object;
    collision._rigidbody = other.body;
    collision._thisCollider = me.collider;
    collision._colliderInstanceId = other.colliderId;
    collision._gameObjectInstanceId = other.objectId;
    collision._layer = other.layer;
    if (kind != Kind::Exit) {
        collision._relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
        collision._impulse = sideA ? pair.impulse : -pair.impulse;
        const ContactPoint* points = _points.data() + pair.firstPoint;
        if (sideA) {
            collision._contacts = std::span<const ContactPoint>(points, pair.pointCount);
        } else {
            _flipped.clear();
            for (uint32_t k = 0; k < pair.pointCount; ++k) {
                ContactPoint p = points[k];
                p.normal = -p.normal;
                p.impulse = -p.impulse;
                std::swap(p.thisColliderInstanceID, p.otherColliderInstanceID);
                _flipped.push_back(p);
            }
            collision._contacts = std::span<const ContactPoint>(_flipped.data(), _flipped.size());
        }
    }
    DeliverTo(object, kind, pair, sideA, &collision, nullptr);
    DeliverTo(me.bodyObject.Get(), kind, pair, sideA, &collision, nullptr);
}

bool ContactTracker::HasListener(const GameObject* object) {
    if (!object)
        return false;
    for (const auto& component : object->Components())
        if (component->_callbacks & detail::kContacts)
            return true;
    return false;
}

// Every component of the object with a contact or trigger callback hears it, enabled or not, so a disabled
// behaviour can switch itself on.
void ContactTracker::DeliverTo(GameObject* target, Kind kind, const Pair& pair, bool sideA,
                               const Collision* collision, Collider* otherCollider) {
    if (!target || target->IsDestroyed())
        return;
    const Side& me = sideA ? pair.a : pair.b;
    const Side& other = sideA ? pair.b : pair.a;
    const auto& components = target->Components();
    // Index loop: a handler may add components to the object.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!(component->_callbacks & detail::kContacts) || component->IsDestroyed())
            continue;
        if (collision) {
            switch (kind) {
            case Kind::Enter: component->OnCollisionEnter(*collision); break;
            case Kind::Stay: component->OnCollisionStay(*collision); break;
            case Kind::Exit: component->OnCollisionExit(*collision); break;
            }
        } else {
            switch (kind) {
            case Kind::Enter: component->OnTriggerEnter(*otherCollider); break;
            case Kind::Stay: component->OnTriggerStay(*otherCollider); break;
            case Kind::Exit: component->OnTriggerExit(*otherCollider); break;
            }
        }
        // Handlers destroy and disable things: stop as soon as either side is gone.
        if (target->IsDestroyed() || !StillDeliverable(kind, me, other))
            return;
        if (!collision && !other.collider)
            return;
    }
}

} // namespace engine
