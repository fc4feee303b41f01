#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

// World-space triangles that a navigation mesh is baked from. Each triangle is either walkable (with an
// area index 0..15; area 0 is the default "Walkable") or an obstacle that only blocks. Triangles are wound
// clockwise seen from their front side, as render meshes are; a walkable triangle is walked on its front.
// Filled once per bake by the geometry sources; never touched per frame.
struct NavGeometry {
    static constexpr uint8_t kNotWalkable = 0xFF;
    static constexpr int kAreaCount = 16;

    std::vector<Vector3> vertices;
    std::vector<int32_t> indices; // three per triangle
    std::vector<uint8_t> areas;   // one per triangle: area index, or kNotWalkable

    [[nodiscard]] int TriangleCount() const { return static_cast<int>(areas.size()); }
    void Clear();

    // An area outside 0..kAreaCount-1 is logged and the triangle is kept as an obstacle.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable, int area = 0);
    // Corners in clockwise order seen from the front.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool walkable, int area = 0);
    // A closed box; only its faces pointing up can be walked on.
    void AddBox(Vector3 center, Vector3 size, Quaternion rotation, bool walkable, int area = 0);
    // The eight corners of a (possibly sheared or mirrored) box, indexed by bit 0 = +x, bit 1 = +y, bit 2 = +z.
    void AddHexahedron(const Vector3 (&corners)[8], bool walkable, int area = 0);
    // A closed capsule round the segment from a to b (a sphere when they meet), as a coarse polyhedron.
    void AddCapsule(Vector3 a, Vector3 b, float radius, bool walkable, int area = 0);
    // A triangle whose front faces away from inside, whatever order its corners come in.
    void AddTriangleFacingAway(Vector3 a, Vector3 b, Vector3 c, Vector3 inside, bool walkable, int area = 0);
    // Appends another soup, keeping its areas.
    void Append(const NavGeometry& other);
};

} // namespace engine
