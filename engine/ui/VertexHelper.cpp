/*
 * Measures a UI mesh by adding up its triangles' areas.
 */
#include "engine/ui/VertexHelper.h"

#include <cmath>

namespace engine {

float VertexHelper::Area() const {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const Vector2 a = _vertices[_indices[i]].position;
        const Vector2 b = _vertices[_indices[i + 1]].position;
        const Vector2 c = _vertices[_indices[i + 2]].position;
        // Half the cross product of two edges. The absolute value makes winding irrelevant;
        // overlapping triangles count twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace engine
