/*
 * Grows boxes through their corners and transforms them without visiting the eight corners.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(Vector3 point) {
    *this = MinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = MinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    // Absolute matrix entries give the largest reach per axis: a quarter turn about z takes
    // extents (1, 2, 3) to (2, 1, 3).
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
                 std::fabs(m(row, 2)) * extents.z;
    return {c, e};
}

} // namespace engine
