#pragma once

#include "engine/nav/NavGeometrySource.h"

namespace engine {

class World;

// The scene's static colliders as bake geometry: every enabled, solid collider on an active object that no
// rigid body carries (moving bodies would leave stale holes), on the layers in layerMask, walkable as its
// NavMeshModifier says. Box, sphere, capsule and mesh shapes (a mesh by its triangles, also when convex);
// any other kind is logged and left out. Scans the scene once per bake.
class StaticColliderNavSource final : public NavGeometrySource {
public:
    StaticColliderNavSource(const World& world, int layerMask) : _world(world), _layerMask(layerMask) {}
    void AppendNavGeometry(NavGeometry& out) const override;

private:
    const World& _world;
    int _layerMask;
};

} // namespace engine
