/*
 * Gathers geometry from the scene and the registered sources, has NavMeshSystem bake it, and
 * remembers the resulting version so that disabling removes only its own mesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/MeshNavSource.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/StaticColliderNavSource.h"

namespace engine {

NavMeshBuildSettings NavMeshSurface::BuildSettings() const {
    NavMeshBuildSettings s;
    s.agentRadius = _agentRadius;
    s.agentHeight = _agentHeight;
    s.agentMaxSlope = _agentMaxSlope;
    s.agentClimb = _agentClimb;
    s.cellSize = _cellSize;
    s.cellHeight = _cellHeight;
    // Fields not set here, such as mergeRegionArea, keep the defaults of NavMeshBuildSettings.
    s.minRegionArea = _minRegionArea;
    return s;
}

bool NavMeshSurface::BuildNavMesh() {
    World& world = gameObject().world();
    NavMeshSystem& system = world.GetOrAddSystem<NavMeshSystem>();
    NavGeometry geometry;
    if (_collectStaticColliders)
        StaticColliderNavSource(world, _layerMask).AppendNavGeometry(geometry);
    if (_collectMeshes)
        MeshNavSource(world, _layerMask).AppendNavGeometry(geometry);
    system.AppendSourceGeometry(geometry);
    _baked = system.Bake(geometry, BuildSettings());
    // Read after the bake, because Install raises the version even when it fails.
    _bakedVersion = system.Version();
    return _baked;
}

void NavMeshSurface::OnEnable() {
    // Before the first Start this does nothing, so loading bakes once rather than twice; later
    // enables bake here.
    if (_started)
        BuildNavMesh();
}

void NavMeshSurface::Start() {
    _started = true;
    BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    if (!_baked)
        return;
    _baked = false;
    // Only the mesh this surface made: a later bake by someone else stays.
    NavMeshSystem* system = gameObject().world().GetSystem<NavMeshSystem>();
    // Equal versions mean no bake or clear has happened since.
    if (system && system->Version() == _bakedVersion)
        system->Clear();
}

} // namespace engine
