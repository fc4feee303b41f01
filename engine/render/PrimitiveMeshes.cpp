/*
 * Generates the built-in shapes in code and wraps them in meshes and ready-made objects. Each
 * shape function fills a Builder with vertices and normals and joins them by index; the Builder
 * derives the winding from those normals, and Finish turns the arrays into a Mesh. Round shapes
 * sweep a profile around Y, while the others are made of flat faces or a grid. MakePrimitiveMesh
 * builds anew on each call, and GetPrimitiveMesh puts a cache in front of it, from which
 * CreatePrimitive takes its mesh.
 */
#include "engine/render/PrimitiveMeshes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SharedDefault.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Collects vertices and triangles; every triangle is turned to face its intended outward direction, so the
// shape code only has to say where things are.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Compares the geometric normal with the sum of the vertex normals and swaps two corners if
    // they disagree. With normals up, (0,0,0), (0,0,1), (1,0,0) has the cross product (0,1,0) and
    // is kept as it is. The normals must therefore point outwards, or the triangle ends up facing
    // inwards.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        Vector3 outward = normals[a] + normals[b] + normals[c];
        // A triangle without area faces nowhere, so it is left out; its vertices remain.
        if (face.SqrMagnitude() == 0.0f)
            return;
        if (Vector3::Dot(face, outward) < 0.0f)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners must go round the edge in order, in either direction; the split runs from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, so a Builder makes one mesh only.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        (void)mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

// u and v are half edges from the centre. Each face gets its own four vertices, because sharing
// them between faces would share normals too and lose the hard edges; a cube thus has 24.
void AddFace(Builder& b, Vector3 normal, Vector3 u, Vector3 v, Vector3 center) {
    uint32_t i0 = b.Add(center - u - v, normal, {0, 0});
    uint32_t i1 = b.Add(center - u + v, normal, {0, 1});
    uint32_t i2 = b.Add(center + u + v, normal, {1, 1});
    uint32_t i3 = b.Add(center + u - v, normal, {1, 0});
    b.Quad(i0, i1, i2, i3);
}

std::shared_ptr<Mesh> Cube() {
    Builder b;
    const float h = 0.5f;
    AddFace(b, Vector3::Forward(), {-h, 0, 0}, {0, h, 0}, {0, 0, h});
    AddFace(b, Vector3::Back(), {h, 0, 0}, {0, h, 0}, {0, 0, -h});
    AddFace(b, Vector3::Right(), {0, 0, h}, {0, h, 0}, {h, 0, 0});
    AddFace(b, Vector3::Left(), {0, 0, -h}, {0, h, 0}, {-h, 0, 0});
    AddFace(b, Vector3::Up(), {h, 0, 0}, {0, 0, h}, {0, h, 0});
    AddFace(b, Vector3::Down(), {h, 0, 0}, {0, 0, -h}, {0, -h, 0});
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    constexpr int cells = 10;
    // Eleven points a side for ten cells. Position and texture coordinate fall together, so u
    // still rises with x and v with z.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({5.0f - x, 0, 5.0f - z}, Vector3::Up(), {1.0f - x / 10.0f, 1.0f - z / 10.0f});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds 11 vertices: the cell at x = 2, z = 1 starts at 13 and joins 13, 14, 25
            // and 24.
            uint32_t i = static_cast<uint32_t>(z * (cells + 1) + x);
            b.Quad(i, i + 1, i + cells + 2, i + cells + 1);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> QuadMesh() {
    Builder b;
    AddFace(b, Vector3::Back(), {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::Zero());
    return b.Finish("Quad");
}

// A surface of revolution about Y from a profile of (radius, height) points, top to bottom, with normals.
struct ProfilePoint {
    float radius;
    float y;
    Vector2 normal; // (outward, up)
};

// Makes one row of vertices per profile point and joins neighbouring rows with quads. The profile
// needs at least two points, since the v coordinate divides by its size less one. Indices start at
// first, so it can add to a builder already in use.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        // The last column repeats the first one's position with u = 1 instead of 0; without it the
        // final strip would squeeze the whole texture backwards.
        for (int s = 0; s <= segments; ++s) {
            float angle = Mathf::PI * 2.0f * s / segments;
            float c = std::cos(angle), sn = std::sin(angle);
            const ProfilePoint& p = profile[i];
            Vector3 n{p.normal.x * c, p.normal.y, p.normal.x * sn};
            b.Add({p.radius * c, p.y, p.radius * sn}, n.Normalized(),
                  {static_cast<float>(s) / segments, 1.0f - static_cast<float>(i) / (profile.size() - 1)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = first + static_cast<uint32_t>(i) * row + s;
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
}

// A fan around a centre vertex. The rim has its own vertices with the flat normal, so the edge to
// the side stays sharp.
void Cap(Builder& b, float y, float radius, Vector3 normal, int segments) {
    uint32_t center = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float angle = Mathf::PI * 2.0f * s / segments;
        b.Add({radius * std::cos(angle), y, radius * std::sin(angle)}, normal,
              {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        b.Triangle(center, first + s, first + s + 1);
}

std::vector<ProfilePoint> Hemisphere(float radius, float centerY, bool top, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        // top: from the pole down to the equator; bottom: from the equator down to the pole.
        float t = static_cast<float>(i) / rings;
        // With 8 rings, i = 4 gives 45 degrees for the top half and -45 for the bottom. Cosine and
        // sine of this angle serve as both the point and its normal.
        float angle = top ? Mathf::PI * 0.5f * (1.0f - t) : -Mathf::PI * 0.5f * t;
        float c = std::cos(angle), s = std::sin(angle);
        out.push_back({radius * c, centerY + radius * s, {c, s}});
    }
    return out;
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    auto profile = Hemisphere(0.5f, 0.0f, true, 12);
    auto lower = Hemisphere(0.5f, 0.0f, false, 12);
    // Both halves contain the equator, so the lower one's first row is skipped, leaving 25 rows.
    profile.insert(profile.end(), lower.begin() + 1, lower.end());
    Revolve(b, profile, 24);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    auto profile = Hemisphere(0.5f, 0.5f, true, 8);
    auto lower = Hemisphere(0.5f, -0.5f, false, 8);
    // Here both equators stay: they lie at y = 0.5 and -0.5, and the quads between them form the
    // straight side.
    profile.insert(profile.end(), lower.begin(), lower.end());
    Revolve(b, profile, 24);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    // Two points with the same horizontal normal make a side that is shaded smoothly around and
    // straight along Y.
    Revolve(b, {{0.5f, 1.0f, {1, 0}}, {0.5f, -1.0f, {1, 0}}}, 24);
    Cap(b, 1.0f, 0.5f, Vector3::Up(), 24);
    Cap(b, -1.0f, 0.5f, Vector3::Down(), 24);
    return b.Finish("Cylinder");
}

} // namespace

std::shared_ptr<Mesh> MakePrimitiveMesh(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return Sphere();
    case PrimitiveType::Capsule:
        return Capsule();
    case PrimitiveType::Cylinder:
        return Cylinder();
    case PrimitiveType::Cube:
        return Cube();
    case PrimitiveType::Plane:
        return Plane();
    case PrimitiveType::Quad:
        return QuadMesh();
    }
    // Reached only by a value outside the enum.
    return Cube();
}

std::shared_ptr<const Mesh> GetPrimitiveMesh(PrimitiveType type) {
    // Weak, so the meshes (engine objects with GPU buffers) die with their last user, never at static
    // destruction after the handle table or the GL context are gone.
    static std::array<std::weak_ptr<const Mesh>, 6> cache;
    // The enum value is the cache index, so a new shape needs a larger array as well as a case in
    // MakePrimitiveMesh.
    return SharedDefault(cache[static_cast<size_t>(type)],
                         [type]() -> std::shared_ptr<const Mesh> { return MakePrimitiveMesh(type); });
}

GameObject* CreatePrimitive(PrimitiveType type) {
    // Held here because the weak cache alone would not keep a new mesh alive until the filter gets
    // it.
    std::shared_ptr<const Mesh> mesh = GetPrimitiveMesh(type);
    GameObject* go = GameObject::Create(mesh->Name());
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::DefaultLit());
    return go;
}

} // namespace engine
