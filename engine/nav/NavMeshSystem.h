#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtNavMeshQuery;

namespace engine {

class NavGeometrySource;

// The World's navigation: the geometry sources, the one baked mesh and the Detour query object every
// agent and query shares (Detour queries keep node pools, so one object is reused instead of one per call).
// Main thread only. Get it with World::GetOrAddSystem<NavMeshSystem>() or through the NavMesh front door.
class NavMeshSystem final : public EngineSystem {
public:
    // Nodes the shared query may visit per search; bounds the cost of the longest path.
    static constexpr int kMaxSearchNodes = 4096;

    NavMeshSystem();
    ~NavMeshSystem() override;

    // Sources are not owned; remove one before it dies. Order of registration is bake order.
    void AddGeometrySource(const NavGeometrySource* source);
    void RemoveGeometrySource(const NavGeometrySource* source);

    // Appends every registered source's triangles, in registration order.
    void AppendSourceGeometry(NavGeometry& out) const;
    // Gathers every source's triangles and bakes them (the one-time cost at scene load). The old mesh is
    // replaced either way: on failure (logged) the scene has no mesh and queries answer "not found".
    bool Bake(const NavMeshBuildSettings& settings);
    bool Bake(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    // Drops the mesh (scene unload, surface disabled).
    void Clear();

    [[nodiscard]] bool HasMesh() const { return _data != nullptr; }
    [[nodiscard]] const NavMeshData* Data() const { return _data.get(); }
    // Changes on every bake and clear; agents compare it to know their polygon references went stale.
    [[nodiscard]] uint32_t Version() const { return _version; }
    // The shared query, or null without a mesh.
    [[nodiscard]] dtNavMeshQuery* Query() const { return _data ? _query.get() : nullptr; }

    // Nearest point on the mesh within maxDistance (straight-line) of point, on the areas in areaMask
    // (bit i = area i, -1 = all). Allocates nothing.
    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) const;

    void OnSceneUnloaded(int sceneHandle) override;

private:
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    bool Install(std::unique_ptr<NavMeshData> data);

    std::vector<const NavGeometrySource*> _sources;
    NavGeometry _gathered;
    std::unique_ptr<NavMeshData> _data;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    uint32_t _version = 1;
    int _bakedScene = 0;
};

} // namespace engine
