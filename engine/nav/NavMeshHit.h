#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// Result of a nearest-point query on the navigation mesh.
struct NavMeshHit {
    Vector3 position;       // the point on the mesh
    float distance = 0.0f;  // from the query point
    int mask = 0;           // area bit of the polygon found (1 << area)
    bool hit = false;
};

} // namespace engine
