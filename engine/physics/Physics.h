#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

class Collider;

// The physics settings and queries of the current World, as game code calls them. Main thread only.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;

    [[nodiscard]] static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // What QueryTriggerInteraction::UseGlobal means; on by default.
    [[nodiscard]] static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pushes transform changes made since the last step into the simulation now, so queries and body poses see
    // them. Steps do this on their own.
    static void SyncTransforms();

    // Queries see the colliders as the last step (or SyncTransforms) left them. Directions need not be unit
    // length; a zero direction hits nothing. Triggers count when triggers is Collide, or UseGlobal with
    // queriesHitTriggers on. Layer masks have bit n for layer n.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    [[nodiscard]] static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                      int layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    [[nodiscard]] static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo,
                                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray once (its nearest hit), nearest first.
    [[nodiscard]] static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept from origin; colliders it already overlaps at the start are not hit.
    [[nodiscard]] static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills results with up to results.size() colliders and returns how many; allocates nothing.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
