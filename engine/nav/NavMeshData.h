#pragma once

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <memory>

class dtNavMesh;

namespace engine {

struct NavGeometry;

// One baked navigation mesh (a single Detour tile). Immutable once baked; queries go through
// NavMeshSystem, which owns the Detour query object that reads it.
class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Voxelises the triangles and builds the polygon mesh. One-time cost at scene load (allocates freely).
    // Returns null with a logged error when the settings are unusable, nothing is walkable or Recast fails.
    [[nodiscard]] static std::unique_ptr<NavMeshData> Bake(const NavGeometry& geometry,
                                                           const NavMeshBuildSettings& settings);

    [[nodiscard]] const dtNavMesh& Mesh() const { return *_mesh; }
    [[nodiscard]] const NavMeshBuildSettings& Settings() const { return _settings; }
    [[nodiscard]] int PolygonCount() const { return _polygonCount; }
    [[nodiscard]] Vector3 BoundsMin() const { return _boundsMin; }
    [[nodiscard]] Vector3 BoundsMax() const { return _boundsMax; }

private:
    NavMeshData() = default;

    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> _mesh;
    NavMeshBuildSettings _settings;
    int _polygonCount = 0;
    Vector3 _boundsMin;
    Vector3 _boundsMax;
};

} // namespace engine
