#include "engine/physics/MeshCollider.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsFieldCodecs.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>

namespace engine {
namespace {

using physics_detail::ToBullet;

constexpr float kHullMargin = 0.005f;

// The triangle shape reads its triangles from the mesh for as long as it lives, so it owns them.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};

class OwnedTriangleMeshShape final : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

class EmptyShape final : public btEmptyShape {};

} // namespace

void MeshCollider::RegisterFields(FieldRegistry<MeshCollider>& r) {
    r.Property("_sharedMesh", &MeshCollider::SetSharedMesh).Property("_convex", &MeshCollider::SetConvex);
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    _sharedMesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

bool MeshCollider::Valid() const {
    if (!_sharedMesh || _sharedMesh->vertices.empty() || _sharedMesh->triangles.empty())
        return false; // no mesh yet: collides with nothing, like an empty mesh
    const CollisionMesh& mesh = *_sharedMesh;
    if (mesh.triangles.size() % 3 != 0) {
        LogError("MeshCollider on '" + Name() + "': mesh '" + mesh.name + "' has " +
                 std::to_string(mesh.triangles.size()) + " triangle indices, not a multiple of 3; it collides with nothing.");
        return false;
    }
    const uint32_t highest = *std::max_element(mesh.triangles.begin(), mesh.triangles.end());
    if (highest >= mesh.vertices.size()) {
        LogError("MeshCollider on '" + Name() + "': mesh '" + mesh.name + "' uses vertex " + std::to_string(highest) +
                 " of " + std::to_string(mesh.vertices.size()) + "; it collides with nothing.");
        return false;
    }
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) const {
    if (!Valid())
        return std::make_unique<EmptyShape>();
    const CollisionMesh& mesh = *_sharedMesh;
    // center() places the shape's frame, as for every collider, so the points stay as the mesh has them.
    auto point = [&](uint32_t index) { return ToBullet(Vector3::Scale(mesh.vertices[index], scale)); };

    const Rigidbody* body = attachedRigidbody();
    if (_convex || (body && !body->isKinematic())) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (uint32_t index : mesh.triangles)
            hull->addPoint(point(index), false);
        hull->optimizeConvexHull();
        // Bullet grows a hull by its margin; keep the growth small so the mesh is the surface.
        hull->setMargin(kHullMargin);
        hull->recalcLocalAabb();
        return hull;
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        // The mirror into Bullet's axes reverses the winding; swapping two corners keeps the front in front.
        triangles->addTriangle(point(mesh.triangles[i]), point(mesh.triangles[i + 2]), point(mesh.triangles[i + 1]),
                               true);
    }
    return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

float MeshCollider::Volume(Vector3 scale) const {
    if (!_sharedMesh || _sharedMesh->vertices.empty())
        return 0.0f;
    Vector3 lo = _sharedMesh->vertices.front();
    Vector3 hi = lo;
    for (Vector3 v : _sharedMesh->vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    const Vector3 size = Vector3::Scale(hi - lo, scale);
    return size.x * size.y * size.z;
}

} // namespace engine
