#pragma once

#include "engine/core/Vector3.h"

namespace engine {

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
};

} // namespace engine
