#include "engine/nav/NavGeometry.h"

#include "engine/core/Log.h"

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
    AddTriangle(a, c, d, walkable, area);
}

void NavGeometry::AddBox(Vector3 center, Vector3 size, Quaternion rotation, bool walkable, int area) {
    Vector3 h = size * 0.5f;
    auto corner = [&](float sx, float sy, float sz) { return center + rotation * Vector3{sx * h.x, sy * h.y, sz * h.z}; };
    Vector3 lbb = corner(-1, -1, -1), rbb = corner(1, -1, -1), ltb = corner(-1, 1, -1), rtb = corner(1, 1, -1);
    Vector3 lbf = corner(-1, -1, 1), rbf = corner(1, -1, 1), ltf = corner(-1, 1, 1), rtf = corner(1, 1, 1);
    // Each face clockwise seen from outside the box.
    AddQuad(ltb, ltf, rtf, rtb, walkable, area); // top
    AddQuad(lbb, rbb, rbf, lbf, walkable, area); // bottom
    AddQuad(lbb, ltb, rtb, rbb, walkable, area); // back (-z)
    AddQuad(rbf, rtf, ltf, lbf, walkable, area); // front (+z)
    AddQuad(lbf, ltf, ltb, lbb, walkable, area); // left (-x)
    AddQuad(rbb, rtb, rtf, rbf, walkable, area); // right (+x)
}

void NavGeometry::Append(const NavGeometry& other) {
    auto offset = static_cast<int32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int32_t i : other.indices)
        indices.push_back(i + offset);
    areas.insert(areas.end(), other.areas.begin(), other.areas.end());
}

} // namespace engine
