#pragma once

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

// Static front door to the current World's navigation mesh, as game code calls it. Main thread only.
class NavMesh {
public:
    // Area mask with every area.
    static constexpr int AllAreas = -1;

    // Nearest point of the mesh within maxDistance of point on the areas in areaMask (bit i = area i).
    // False (hit.hit false) when there is no mesh or nothing is that close.
    static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask);
};

} // namespace engine
