// The query half of PhysicsWorld: rays, sphere sweeps and sphere overlaps.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using physics_detail::FromBullet;
using physics_detail::QueryFilter;
using physics_detail::ToBullet;

namespace {

// Bullet wants finite rays; nothing in a level is this far away.
constexpr float kFarthest = 100000.0f;

// A shape part is a compound child index; Bullet reports it as the "triangle index" of a compound hit.
int ShapePart(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Normalises direction and caps maxDistance in place, so the caller must go on with the values
// written back: hit fractions are fractions of the capped length. A direction of (0, 0, 5) with
// infinite range becomes (0, 0, 1) and 100000. On false, from and to are left unset.
bool PrepareRay(Vector3 origin, Vector3& direction, float& maxDistance, btVector3& from, btVector3& to) {
    const float length = direction.Magnitude();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (length <= Vector3::kEpsilon || !(maxDistance > 0.0f))
        return false;
    direction = direction / length;
    maxDistance = std::min(maxDistance, kFarthest);
    from = ToBullet(origin);
    to = ToBullet(origin + direction * maxDistance);
    return true;
}

// Brings a hit normal into world space. Bullet says per hit whether the normal is still in the
// object's own frame; only then is it turned by the object's rotation, without the translation,
// since it is a direction.
Vector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return FromBullet(n).Normalized();
}

// Keeps the nearest accepted hit, or with `all` every collider's nearest hit.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    // A null `all` selects nearest-hit mode. The filter is held by reference and must outlive the
    // collector.
    RayCollector(const QueryFilter& filter, std::vector<RaycastHit>* all) : _filter(filter), _all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return _filter.MayHit(proxy); }

    // The returned fraction tells Bullet how much of the ray is still of interest. Nearest mode
    // shortens the ray to each accepted hit; list mode never lowers it, so colliders behind the
    // first one are still reported.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider = PhysicsWorld::ColliderOf(result.m_collisionObject, ShapePart(result.m_localShapeInfo));
        // A refused hit leaves the fraction alone, so a filtered collider does not hide what lies
        // behind it.
        if (!_filter.Accepts(collider))
            return m_closestHitFraction;
        const float fraction = result.m_hitFraction;
        const Vector3 normal = WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        if (_all) {
            for (RaycastHit& hit : *_all)
                if (hit.colliderRef == collider) {
                    // While collecting, `distance` holds the ray fraction from 0 to 1; RaycastAll
                    // turns it into a length afterwards. A compound can report one collider
                    // several times, in no set order, so the smaller fraction wins.
                    if (fraction < hit.distance) {
                        hit.distance = fraction;
                        hit.normal = normal;
                    }
                    return m_closestHitFraction;
                }
            RaycastHit hit;
            hit.colliderRef = collider;
            hit.distance = fraction;
            hit.normal = normal;
            _all->push_back(hit);
            m_collisionObject = result.m_collisionObject;
            return m_closestHitFraction;
        }
        m_closestHitFraction = fraction;
        m_collisionObject = result.m_collisionObject;
        best.colliderRef = collider;
        best.normal = normal;
        return fraction;
    }

    // Only collider and normal are filled in here; Raycast works out distance and point from the
    // final fraction.
    RaycastHit best;

private:
    const QueryFilter& _filter;
    std::vector<RaycastHit>* _all;
};

// Keeps the nearest accepted hit of a swept shape, shortening the sweep with each one as
// RayCollector does in nearest mode.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCollector(const QueryFilter& filter) : _filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return _filter.MayHit(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Touching at the start is an overlap, not a hit along the way.
        if (result.m_hitFraction <= 0.0f)
            return m_closestHitFraction;
        Collider* collider =
            PhysicsWorld::ColliderOf(result.m_hitCollisionObject, ShapePart(result.m_localShapeInfo));
        if (!_filter.Accepts(collider))
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        best.colliderRef = collider;
        // Despite the field's name, Bullet gives the hit point of a sweep in world space, so it
        // needs no transform.
        best.point = FromBullet(result.m_hitPointLocal);
        best.normal = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        return result.m_hitFraction;
    }

    RaycastHit best;

private:
    const QueryFilter& _filter;
};

// Leaves of the broad phase whose bounds meet a volume and whose colliders the query may report.
struct CandidateCollector : btDbvt::ICollide {
    CandidateCollector(const QueryFilter& queryFilter, btAlignedObjectArray<btCollisionObject*>& out)
        : filter(queryFilter), candidates(out) {}
    // Only gathers objects. The exact shape test comes after the tree walk, in
    // VisitSphereOverlaps.
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        if (filter.MayHit(proxy))
            candidates.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    const QueryFilter& filter;
    btAlignedObjectArray<btCollisionObject*>& candidates;
};

// Turns the contact points of one object pair into visitor calls. The visitor returns false to end
// the query, which sets `stop`; the loop over candidates reads it too, because Bullet itself does
// not act on the returned value.
template <typename Visit>
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* query, Visit& visitFn) : self(query), visit(visitFn) {}
    // The candidates have already passed MayHit while being gathered.
    bool needsCollision(btBroadphaseProxy* /*proxy*/) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int /*part0*/,
                             int index0, const btCollisionObjectWrapper* object1, int /*part1*/,
                             int index1) override {
        // Bullet also reports points where the shapes are near but still apart, with a positive
        // distance; those are no overlap. After a stop, the remaining points of the same pair are
        // dropped here.
        if (point.getDistance() > 0.0f || stop)
            return 0;
        // Bullet may pass the pair in either order, so the query object is looked up by address.
        // The index must come from the other side, as it selects the child shape and thereby the
        // collider.
        const bool firstIsQuery = object0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsQuery ? object1->getCollisionObject() : object0->getCollisionObject();
        stop = !visit(PhysicsWorld::ColliderOf(other, firstIsQuery ? index1 : index0));
        return 0;
    }
    const btCollisionObject* self;
    Visit& visit;
    bool stop = false;
};

} // namespace

QueryFilter PhysicsWorld::Filter(int layerMask, QueryTriggerInteraction triggers,
                                 std::span<Collider* const> ignored) const {
    // Collide ignores the world's setting, and UseGlobal follows it; any other value leaves
    // triggers out.
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
    return QueryFilter(layerMask, hitTriggers, ignored);
}

// `hit` may be null when only the yes or no matters; it is left untouched on a miss.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    btVector3 from, to;
    if (!PrepareRay(origin, direction, maxDistance, from, to))
        return false;
    // Brings in pending structural changes, such as added or rebuilt colliders. A plain transform
    // move does not set this flag, so it stays unseen until a step or SyncTransforms.
    if (_structureDirty)
        FlushStructure();
    const QueryFilter filter = Filter(layerMask, triggers);
    RayCollector collector(filter, nullptr);
    _bullet->world.rayTest(from, to, collector);
    if (!collector.hasHit())
        return false;
    if (hit) {
        *hit = collector.best;
        // The fraction is of the capped range: 0.25 with a maxDistance of 40 gives 10.
        hit->distance = collector.m_closestHitFraction * maxDistance;
        hit->point = origin + direction * hit->distance;
    }
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the ray is checked, so an invalid ray yields an empty list and not the
    // previous results.
    hits.clear();
    btVector3 from, to;
    if (!PrepareRay(origin, direction, maxDistance, from, to))
        return;
    if (_structureDirty)
        FlushStructure();
    const QueryFilter filter = Filter(layerMask, triggers);
    RayCollector collector(filter, &hits);
    _bullet->world.rayTest(from, to, collector);
    // Converts the fractions left by the collector into lengths; the points depend on the
    // converted value.
    for (RaycastHit& hit : hits) {
        hit.distance *= maxDistance;
        hit.point = origin + direction * hit.distance;
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    btVector3 from, to;
    if (!(radius > 0.0f) || !PrepareRay(origin, direction, maxDistance, from, to))
        return false;
    if (_structureDirty)
        FlushStructure();
    const QueryFilter filter = Filter(layerMask, triggers);
    SweepCollector collector(filter);
    btSphereShape sphere(radius);
    _bullet->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), collector);
    if (!collector.hasHit())
        return false;
    if (hit) {
        *hit = collector.best;
        // This is how far the sphere's centre travelled, not the distance from origin to the
        // contact point, which the collector has already stored.
        hit->distance = collector.m_closestHitFraction * maxDistance;
    }
    return true;
}

// Finds overlaps in two stages: the broad phase gathers objects whose bounds meet the sphere's
// box, then Bullet tests each pair exactly. The visitor can get the same collider more than once,
// so callers remove duplicates.
template <typename Visit>
void PhysicsWorld::VisitSphereOverlaps(Vector3 position, float radius, int layerMask,
                                       QueryTriggerInteraction triggers, Visit&& visit) {
    if (!(radius > 0.0f))
        return;
    if (_structureDirty)
        FlushStructure();
    // The query sphere, object, stack and candidate list are shared by all overlap queries of this
    // world. A visitor must therefore not start another overlap query, which would overwrite them
    // in mid-loop.
    physics_detail::BulletWorld& bullet = *_bullet;
    bullet.querySphere.setUnscaledRadius(radius);
    bullet.queryObject.setCollisionShape(&bullet.querySphere);
    bullet.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));

    const btVector3 extent(radius, radius, radius);
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(position) - extent, ToBullet(position) + extent);
    // Resizing to zero keeps the array's memory for the next query.
    bullet.queryCandidates.resize(0);
    const QueryFilter filter = Filter(layerMask, triggers);
    CandidateCollector candidates(filter, bullet.queryCandidates);
    // Bullet's broad phase splits its proxies over more than one tree, so each must be searched;
    // an empty tree has a null root.
    for (btDbvt& tree : bullet.broadphase.m_sets)
        if (tree.m_root)
            tree.collideTVNoStackAlloc(tree.m_root, volume, bullet.queryStack, candidates);

    // MayHit judged the whole object, but a compound holds several colliders, so each is judged
    // again here. A refused one returns true, which means carry on.
    auto filtered = [&](Collider* c) {
        return !filter.Accepts(c) || visit(c);
    };
    OverlapCollector<decltype(filtered)> collector(&bullet.queryObject, filtered);
    for (int i = 0; i < bullet.queryCandidates.size() && !collector.stop; ++i)
        bullet.world.contactPairTest(&bullet.queryObject, bullet.queryCandidates[i], collector);
}

// Stops early once a new collider finds no room. With two slots holding A and B, another point of
// A carries on, while C ends the query and the result is 2. An empty span returns 0.
int PhysicsWorld::OverlapSphere(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction triggers) {
    size_t count = 0;
    VisitSphereOverlaps(position, radius, layerMask, triggers, [&](Collider* c) {
        // A compound body reports each child once, however many points it has.
        if (std::find(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count), c) !=
            results.begin() + static_cast<std::ptrdiff_t>(count))
            return true;
        if (count == results.size())
            return false;
        results[count++] = c;
        return true;
    });
    return static_cast<int>(count);
}

// Same query without a size limit: it never stops early, and a radius that is not positive leaves
// the list empty.
void PhysicsWorld::OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results, int layerMask,
                                 QueryTriggerInteraction triggers) {
    results.clear();
    VisitSphereOverlaps(position, radius, layerMask, triggers, [&](Collider* c) {
        if (std::find(results.begin(), results.end(), c) == results.end())
            results.push_back(c);
        return true;
    });
}

} // namespace engine
