#pragma once

#include "engine/nav/NavGeometrySource.h"

namespace engine {

class World;

// Render meshes as bake geometry: the mesh of every MeshFilter on an active object, on the layers in
// layerMask, that a NavMeshModifier (on it or above) marks and does not leave out; walkable as the modifier
// says. Unmarked meshes are visuals and stay out (their colliders speak for them). Scans the scene once
// per bake.
class MeshNavSource final : public NavGeometrySource {
public:
    MeshNavSource(const World& world, int layerMask) : _world(world), _layerMask(layerMask) {}
    void AppendNavGeometry(NavGeometry& out) const override;

private:
    const World& _world;
    int _layerMask;
};

} // namespace engine
