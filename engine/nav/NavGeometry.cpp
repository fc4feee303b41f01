/*
 * Collects triangles for the navigation bake as three parallel lists. The shape builders break
 * quads, boxes and capsules down into triangles that all pass through AddTriangle, which keeps the
 * lists in step. Closed shapes go by way of AddTriangleFacingAway, so their corner order need not
 * be right: a point inside the shape decides which side is the front.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

#include <fmt/format.h>

namespace engine {

void NavGeometry::Clear() {
    vertices.clear();
    indices.clear();
    areas.clear();
}

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable, int area) {
    uint8_t code = kNotWalkable;
    if (walkable) {
        if (area >= 0 && area < kAreaCount)
            code = static_cast<uint8_t>(area);
        else
            LogError(fmt::format("NavGeometry: area {} is outside 0..{}; triangle kept as an obstacle", area,
                                 kAreaCount - 1));
    }
    // The corners get three new vertices, not shared with earlier triangles, so with 6 vertices
    // stored the next triangle uses indices 6, 7 and 8.
    auto first = static_cast<int32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(first);
    indices.push_back(first + 1);
    indices.push_back(first + 2);
    areas.push_back(code);
}

void NavGeometry::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool walkable, int area) {
    AddTriangle(a, b, c, walkable, area);
    // Both halves share the diagonal a-c and keep the quad's winding, so they face the same way.
    AddTriangle(a, c, d, walkable, area);
}

void NavGeometry::AddTriangleFacingAway(Vector3 a, Vector3 b, Vector3 c, Vector3 inside, bool walkable, int area) {
    Vector3 normal = Vector3::Cross(b - a, c - a);
    // A normal pointing back toward inside means the winding is reversed, and swapping two corners
    // flips it. With inside at the origin, (0,1,0), (1,1,0), (0,1,1) has normal (0,-1,0); the dot
    // product is -1, so b and c change places.
    if (Vector3::Dot(normal, (a + b + c) / 3.0f - inside) < 0.0f)
        AddTriangle(a, c, b, walkable, area);
    else
        AddTriangle(a, b, c, walkable, area);
}

void NavGeometry::AddBox(Vector3 center, Vector3 size, Quaternion rotation, bool walkable, int area) {
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sign on each axis, matching the corner numbering AddHexahedron
        // expects: i = 5 is +x, -y, +z.
        Vector3 local{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y, (i & 4 ? 0.5f : -0.5f) * size.z};
        corners[i] = center + rotation * local;
    }
    AddHexahedron(corners, walkable, area);
}

void NavGeometry::AddHexahedron(const Vector3 (&c)[8], bool walkable, int area) {
    // The mean of the corners lies inside the box even when it is sheared or mirrored, so it can
    // orient every face.
    Vector3 inside;
    for (const Vector3& corner : c)
        inside += corner / 8.0f;
    // Faces as corner-index quads: -x, +x, -y, +y, -z, +z.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        AddTriangleFacingAway(c[f[0]], c[f[1]], c[f[2]], inside, walkable, area);
        AddTriangleFacingAway(c[f[0]], c[f[2]], c[f[3]], inside, walkable, area);
    }
}

void NavGeometry::AddCapsule(Vector3 a, Vector3 b, float radius, bool walkable, int area) {
    // Eight segments round, four rings per cap: coarse, but a nav bake only needs the outline.
    constexpr int kSegments = 8;
    constexpr int kRings = 4;
    Vector3 axis = b - a;
    // When the ends meet there is no direction to normalize, so up stands in and the shape becomes
    // a sphere.
    Vector3 up = axis.SqrMagnitude() > 1e-12f ? axis.Normalized() : Vector3::Up();
    Quaternion frame = Quaternion::FromToRotation(Vector3::Up(), up);
    // Ring points: rings 0..kRings on the cap round b (pole first), then kRings..0 on the cap round a.
    auto point = [&](int ring, int segment) {
        bool top = ring <= kRings;
        // Counts back down on the lower cap: rings 4 and 5 both give r = 4, the two equators, and
        // ring 9 gives r = 0, the pole beyond a. The row between rings 4 and 5 is therefore the
        // straight side.
        int r = top ? ring : 2 * kRings + 1 - ring;
        float polar = static_cast<float>(r) / kRings * Mathf::PI * 0.5f;
        float azimuth = static_cast<float>(segment) / kSegments * Mathf::PI * 2.0f;
        Vector3 local{Mathf::Sin(polar) * Mathf::Cos(azimuth), Mathf::Cos(polar) * (top ? 1.0f : -1.0f),
                      Mathf::Sin(polar) * Mathf::Sin(azimuth)};
        return (top ? b : a) + frame * (local * radius);
    };
    const int rows = 2 * kRings + 1;
    for (int ring = 0; ring < rows; ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            Vector3 p00 = point(ring, s), p01 = point(ring, s + 1), p10 = point(ring + 1, s), p11 = point(ring + 1, s + 1);
            // The axis point level with the quad lies inside the capsule.
            Vector3 mid = (p00 + p11) * 0.5f;
            float t = axis.SqrMagnitude() > 1e-12f ? Mathf::Clamp01(Vector3::Dot(mid - a, axis) / axis.SqrMagnitude()) : 0.0f;
            Vector3 inside = a + axis * t;
            // At either pole a whole ring falls on one point, so one triangle of each quad would
            // have no area; this test and the next leave those out.
            if (ring > 0)
                AddTriangleFacingAway(p00, p01, p11, inside, walkable, area);
            if (ring < rows - 1)
                AddTriangleFacingAway(p00, p11, p10, inside, walkable, area);
        }
    }
}

void NavGeometry::Append(const NavGeometry& other) {
    // The other soup's indices count from its own first vertex, so they shift by the vertices
    // already here: with 6 present, its index 0 becomes 6. The offset must be taken before the
    // insert.
    auto offset = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int32_t i : other.indices)
        indices.push_back(i + offset);
    areas.insert(areas.end(), other.areas.begin(), other.areas.end());
}

} // namespace engine
