#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

#include <memory>

namespace engine {

// A collider shaped by a mesh. Concave (the default) suits static level geometry and kinematic bodies; a
// dynamic body needs convex, and gets the mesh's convex hull with an error when it is not set.
class MeshCollider final : public Collider {
public:
    // Designer data keys (MeshCollider.cpp): "_sharedMesh" names a collision mesh asset, "_convex".
    static void RegisterFields(FieldRegistry<MeshCollider>& r);

    [[nodiscard]] const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return _sharedMesh; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    [[nodiscard]] bool convex() const { return _convex; }
    void SetConvex(bool convex);
    // Whether the mesh can be built at all: false without a mesh, and (logged, naming the collider and the
    // mesh) for indices that are not whole triangles or name vertices the mesh lacks.
    [[nodiscard]] bool Valid() const;

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    [[nodiscard]] float Volume(Vector3 scale) const override;
    [[nodiscard]] bool CanBeDynamic() const override { return _convex; }

private:
    std::shared_ptr<const CollisionMesh> _sharedMesh;
    bool _convex = false;
};

} // namespace engine
