/*
 * Extracts the frustum planes from the view-projection matrix and tests world boxes against them;
 * ComputePlanes must run after each matrix change.
 */
#include "engine/render/RenderView.h"

#include <cmath>

namespace engine {

void RenderView::ComputePlanes() {
    const Matrix4x4& m = viewProjection;
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // Clip space keeps -w <= x <= w, so row 3 plus or minus another row gives a plane. Normalising
    // makes distances world units.
    auto plane = [](Vector4 a, Vector4 b, float s) {
        Vector4 p{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return len > 0.0f ? Vector4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
    };
    planes = {plane(r3, r0, 1.0f),  plane(r3, r0, -1.0f), plane(r3, r1, 1.0f),
              plane(r3, r1, -1.0f), plane(r3, r2, 1.0f),  plane(r3, r2, -1.0f)};
}

bool RenderView::Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        // The box's reach along the normal. Distance -2 with radius 1 gives -1, so the box is
        // outside.
        float radius =
            std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        float distance = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        if (distance + radius < 0.0f)
            return false;
    }
    return true;
}

} // namespace engine
