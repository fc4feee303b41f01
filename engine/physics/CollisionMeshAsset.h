#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/CollisionMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Triangles for mesh colliders written as designer data
// ({"kind": "CollisionMesh", "fields": {"_vertices": [[0, 0, 0], ...], "_triangles": [0, 1, 2, ...]}}), three
// indices per triangle, clockwise seen from the front. Every collider naming the file shares the one mesh; a
// mesh the collider cannot use is reported by the collider that builds it, naming the mesh (the file name).
class CollisionMeshAsset final : public DataAsset {
public:
    [[nodiscard]] const std::shared_ptr<const CollisionMesh>& GetMesh() const { return _mesh; }

    static void RegisterFields(FieldRegistry<CollisionMeshAsset>& r) {
        r.Field("_vertices", &CollisionMeshAsset::_vertices).Field("_triangles", &CollisionMeshAsset::_triangles);
    }

    std::vector<Vector3> _vertices;
    std::vector<uint32_t> _triangles;

protected:
    void OnLoaded() override {
        auto mesh = std::make_shared<CollisionMesh>();
        mesh->name = Name();
        mesh->vertices = _vertices;
        mesh->triangles = _triangles;
        _mesh = std::move(mesh);
    }

private:
    std::shared_ptr<const CollisionMesh> _mesh;
};

} // namespace engine
