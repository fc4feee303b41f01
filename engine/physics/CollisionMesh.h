#pragma once

#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Triangle data a MeshCollider is built from: shared and immutable once handed over (a render mesh's
// vertices and triangle indices, three per triangle, clockwise seen from the front as the renderer draws them).
struct CollisionMesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
};

} // namespace engine
