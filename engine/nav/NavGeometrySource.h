#pragma once

namespace engine {

struct NavGeometry;

// Anything that contributes triangles to the navigation bake: static colliders, render meshes marked
// walkable, test fixtures. Register one with NavMeshSystem::AddGeometrySource; it must be removed before
// it dies. AppendNavGeometry is called once per bake on the main thread and appends world-space
// triangles (see NavGeometry for winding and areas).
class NavGeometrySource {
public:
    virtual ~NavGeometrySource() = default;
    virtual void AppendNavGeometry(NavGeometry& out) const = 0;
};

} // namespace engine
