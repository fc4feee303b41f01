/*
 * Forwards each static call to the PhysicsWorld of the current World and keeps no state of its
 * own. Queries differ only in how results travel back: through an optional hit pointer, a vector
 * returned by value, or a buffer the caller provides.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Looked up on every call and not cached, so calls follow a change of the current World. Settings
// therefore belong to the world that was current when they were set.
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }
} // namespace

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(Vector3 gravity) { Current().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { Current().SetQueriesHitTriggers(hit); }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return Current().GetIgnoreLayerCollision(layer1, layer2); }
void Physics::SyncTransforms() { Current().SyncTransforms(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The null hit pointer asks only whether something was hit; the overload below passes the
    // caller's hitInfo instead.
    return Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, &hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    // A fresh vector per call, empty when nothing is hit. For overlap tests that run often,
    // OverlapSphereNonAlloc avoids this allocation.
    std::vector<RaycastHit> hits;
    Current().RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return Current().SphereCast(origin, radius, direction, &hitInfo, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    Current().OverlapSphere(position, radius, found, layerMask, triggers);
    return found;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    // The span selects the overload that writes into the caller's buffer. Only entries below the
    // returned count are results of this call.
    return Current().OverlapSphere(position, radius, results, layerMask, triggers);
}

} // namespace engine
