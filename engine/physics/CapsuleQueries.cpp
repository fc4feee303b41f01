// PhysicsWorld: capsule sweeps and capsule penetration tests, the queries a kinematic character moves by.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderPenetration.h"
#include "engine/physics/QueryFilter.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using physics_detail::FromBullet;
using physics_detail::QueryFilter;
using physics_detail::ToBullet;

// A Bullet capsule (its axis is Y) lying from point1 to point2, in Bullet space.
struct QueryCapsule {
    btCapsuleShape shape;
    btTransform pose;

    // The points are the centres of the two caps, and Bullet's height is the cylinder between
    // them. Points 1 apart with radius 0.5 give a capsule 2 tall in all. Coincident points give
    // height 0, a sphere, and skip the rotation because no axis can be taken from them. The radius
    // is held at 1e-4 or more.
    QueryCapsule(Vector3 point1, Vector3 point2, float radius)
        : shape(std::max(radius, 1e-4f), Vector3::Distance(point1, point2)) {
        Vector3 axis = point2 - point1;
        Quaternion turn = axis.SqrMagnitude() > 1e-12f ? Quaternion::FromToRotation(Vector3::Up(), axis)
                                                       : Quaternion::Identity();
        // Bullet centres a capsule on its origin, hence the midpoint.
        pose = ToBullet((point1 + point2) * 0.5f, turn);
    }
};

// Collects sweep hits into the caller's span in the order Bullet reports them, not by distance.
// Entries are not merged, so one collider may fill several. The filter is held by reference and
// must outlive the callback.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const QueryFilter& filter, std::span<RaycastHit> results, float maxDistance)
        : _filter(filter), _results(results), _maxDistance(maxDistance) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return _filter.MayHit(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        // For a compound shape Bullet passes the child's index in m_triangleIndex, which lets
        // ColliderOf find the collider that was hit; -1 means no part was given.
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = PhysicsWorld::ColliderOf(object, part);
        // Once the span is full, later hits are dropped, even nearer ones.
        if (!_filter.Accepts(collider) || _count >= static_cast<int>(_results.size()))
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit& hit = _results[static_cast<size_t>(_count++)];
        hit.point = FromBullet(result.m_hitPointLocal);
        hit.normal = FromBullet(normal).Normalized();
        // The fraction runs from 0 to 1 along the sweep, whose length is exactly maxDistance: 0.25
        // of a sweep of 8 gives 2.
        hit.distance = result.m_hitFraction * _maxDistance;
        hit.colliderRef = collider;
        // Keep collecting every hit along the sweep, not only the closest.
        return m_closestHitFraction;
    }

    [[nodiscard]] int Count() const { return _count; }

private:
    const QueryFilter& _filter;
    std::span<RaycastHit> _results;
    float _maxDistance;
    int _count = 0;
};

// Gathers contact points between the probe and the world and reduces them to one entry per
// collider. The probe's address tells which side of a contact is the query shape.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const QueryFilter& filter, const btCollisionObject* probe,
                        std::span<ColliderPenetration> results)
        : _filter(filter), _probe(probe), _results(results) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != _probe && _filter.MayHit(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/,
                             int index0, const btCollisionObjectWrapper* wrap1, int /*part1*/, int index1) override {
        // Bullet's distance is negative when shapes overlap: -0.2 becomes a depth of 0.2. Points
        // that merely touch or lie apart are skipped.
        const float depth = -point.getDistance();
        if (depth <= 0.0f)
            return 0.0f;
        // m_normalWorldOnB points from object B toward object A.
        const bool probeIsA = wrap0->getCollisionObject() == _probe;
        const btCollisionObjectWrapper* other = probeIsA ? wrap1 : wrap0;
        // The part index must come from the same side as the other object, as Bullet may report
        // the probe as either A or B.
        Collider* collider = PhysicsWorld::ColliderOf(other->getCollisionObject(), probeIsA ? index1 : index0);
        if (!_filter.Accepts(collider))
            return 0.0f;
        // Flipped when the probe is B, so the direction points out of the collider toward the
        // probe in both cases.
        Vector3 direction = FromBullet(probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB).Normalized();
        // One entry per collider: its deepest point.
        for (int i = 0; i < _count; ++i) {
            ColliderPenetration& known = _results[static_cast<size_t>(i)];
            if (known.colliderRef == collider) {
                // Direction and depth change together: depths of 0.1, 0.3 and 0.2 leave 0.3 with
                // its own direction.
                if (depth > known.distance) {
                    known.direction = direction;
                    known.distance = depth;
                }
                return 0.0f;
            }
        }
        // A full span turns away new colliders only; those already listed were handled in the loop
        // above and can still get deeper.
        if (_count < static_cast<int>(_results.size()))
            _results[static_cast<size_t>(_count++)] = ColliderPenetration{collider, direction, depth};
        return 0.0f;
    }

    [[nodiscard]] int Count() const { return _count; }

private:
    const QueryFilter& _filter;
    const btCollisionObject* _probe;
    std::span<ColliderPenetration> _results;
    int _count = 0;
};

} // namespace

int PhysicsWorld::CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                      std::span<RaycastHit> results, float maxDistance, int layerMask,
                                      QueryTriggerInteraction triggers, std::span<Collider* const> ignored) {
    const Vector3 unit = direction.Normalized();
    // The negated comparison also rejects a NaN distance. Infinity is refused because the sweep
    // needs a finite end pose.
    if (results.empty() || unit.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return 0;
    // Pending structural changes are flushed first, so the sweep does not run against an outdated
    // world.
    if (_structureDirty)
        FlushStructure();
    const QueryFilter filter = Filter(layerMask, triggers, ignored);
    QueryCapsule capsule(point1, point2, radius);
    // The end pose copies the start and moves only its origin, so the capsule slides without
    // turning. Using the unit direction keeps the length at maxDistance whatever the caller's
    // vector measures.
    btTransform to = capsule.pose;
    to.setOrigin(capsule.pose.getOrigin() + ToBullet(unit * maxDistance));
    SweepCallback callback(filter, results, maxDistance);
    _bullet->world.convexSweepTest(&capsule.shape, capsule.pose, to, callback);
    return callback.Count();
}

int PhysicsWorld::ComputeCapsulePenetrations(Vector3 point1, Vector3 point2, float radius,
                                             std::span<ColliderPenetration> results, int layerMask,
                                             QueryTriggerInteraction triggers,
                                             std::span<Collider* const> ignored) {
    if (results.empty())
        return 0;
    if (_structureDirty)
        FlushStructure();
    const QueryFilter filter = Filter(layerMask, triggers, ignored);
    QueryCapsule capsule(point1, point2, radius);
    // The probe lives only for this call and is not added to the world. It keeps a plain pointer
    // to the capsule's shape, so capsule is declared first and destroyed after it.
    btCollisionObject probe;
    probe.setCollisionShape(&capsule.shape);
    probe.setWorldTransform(capsule.pose);
    PenetrationCallback callback(filter, &probe, results);
    _bullet->world.contactTest(&probe, callback);
    // Counts colliders, not contact points, and never exceeds the size of results.
    return callback.Count();
}

} // namespace engine
