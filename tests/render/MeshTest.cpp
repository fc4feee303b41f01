/*
 * Checks that meshes refuse inconsistent data, derive normals and bounds, and that the built-in
 * shapes are sized, wound and shared as expected. Vertices are set first in these tests, because
 * indices and per-vertex attributes are checked against them.
 */
#include "engine/render/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(Mesh, RefusesBadTrianglesNamingTheMeshAndKeepsTheOldOnes) {
    Mesh mesh("Ramp");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    struct Case {
        const char* what;
        std::vector<uint32_t> triangles;
        int subMesh;
    };
    // The mesh has three vertices and one sub-mesh, so index 3 and sub-mesh 1 are the first values
    // out of range.
    const Case cases[] = {
        {"not whole triangles", {0, 1}, 0},
        {"index past the vertices", {0, 1, 3}, 0},
        {"no such sub-mesh", {0, 1, 2}, 1},
        {"negative sub-mesh", {0, 1, 2}, -1},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count at one error; a capture outside the loop
        // would add them up.
        LogCapture log;
        EXPECT_FALSE(mesh.SetTriangles(c.triangles, c.subMesh)) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error, "Ramp"), 1) << c.what;
        EXPECT_EQ(mesh.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2})) << c.what;
    }
}

TEST(Mesh, AttributesOfTheWrongLengthAreRefused) {
    LogCapture log;
    Mesh mesh("Strip");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // One normal and two UVs against three vertices: each call logs its own error and leaves its
    // attribute empty.
    mesh.SetNormals({{0, 0, -1}});
    mesh.SetUVs({{0, 0}, {1, 1}});
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Strip"), 2);
}

TEST(Mesh, ClockwiseTrianglesFaceTheViewerAfterRecalculateNormals) {
    Mesh mesh;
    // Seen from -Z (x right, y up): up, then right is a clockwise turn.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    // The edges from the first corner are (0, 1, 0) and (1, 0, 0); their cross product is (0, 0,
    // -1), which points at the viewer.
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(mesh.bounds().center, Vector3(0.5f, 0.5f, 0));
}

// Every primitive: the expected size, and every triangle wound to face out of the shape, agreeing with the
// stored normals (a flipped triangle would be culled from the front).
TEST(PrimitiveMeshes, HaveTheirSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
        {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<const Mesh> mesh = GetPrimitiveMesh(c.type);
        SCOPED_TRACE(mesh->Name());
        EXPECT_EQ(mesh->bounds().size(), c.size);
        EXPECT_EQ(mesh->bounds().center, Vector3::Zero());
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->GetTriangles(0);
        // With no triangles the loop below would find nothing wrong and the case would pass.
        ASSERT_FALSE(t.empty());
        int wrong = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The shape is centred on the origin, as checked above, so the triangle's centroid
            // doubles as a direction pointing out of it.
            Vector3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            Vector3 stored = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
            // A flat shape contains the origin, so its centroids lie in its own plane and their
            // dot product with the face is zero; just the stored normals can judge it.
            bool flat = c.type == PrimitiveType::Plane || c.type == PrimitiveType::Quad;
            // Zero counts as wrong too, which also catches triangles without area.
            if (Vector3::Dot(face, stored) <= 0.0f || (!flat && Vector3::Dot(face, centroid) <= 0.0f))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(GetPrimitiveMesh(PrimitiveType::Plane)->normals()[0], Vector3::Up());
    EXPECT_EQ(GetPrimitiveMesh(PrimitiveType::Quad)->normals()[0], Vector3::Back());
}

TEST(PrimitiveMeshes, AreSharedWhileInUse) {
    std::shared_ptr<const Mesh> a = GetPrimitiveMesh(PrimitiveType::Cube);
    // Holding a keeps the mesh in use, so the second request must return the same object, while
    // MakePrimitiveMesh builds a separate one.
    EXPECT_EQ(GetPrimitiveMesh(PrimitiveType::Cube), a);
    EXPECT_NE(MakePrimitiveMesh(PrimitiveType::Cube).get(), a.get());
}

} // namespace
