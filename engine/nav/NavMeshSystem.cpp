/*
 * Holds the one current mesh with the Detour query that reads it, and answers nearest-point
 * queries. Bakes end in Install, which swaps the mesh and raises the version so that holders of an
 * older number can tell theirs is gone.
 */
#include "engine/nav/NavMeshSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/nav/NavAreaFilter.h"
#include "engine/nav/NavCoordinates.h"
#include "engine/nav/NavGeometrySource.h"

#include <DetourNavMeshQuery.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

void NavMeshSystem::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMeshSystem::NavMeshSystem() : _query(dtAllocNavMeshQuery()) {}

NavMeshSystem::~NavMeshSystem() = default;

// Null and repeated sources are ignored. The pointer is not owned, so a source must be removed
// before it is destroyed.
void NavMeshSystem::AddGeometrySource(const NavGeometrySource* source) {
    if (source && std::find(_sources.begin(), _sources.end(), source) == _sources.end())
        _sources.push_back(source);
}

void NavMeshSystem::RemoveGeometrySource(const NavGeometrySource* source) { std::erase(_sources, source); }

void NavMeshSystem::AppendSourceGeometry(NavGeometry& out) const {
    for (const NavGeometrySource* source : _sources)
        source->AppendNavGeometry(out);
}

// Bakes the registered sources alone; NavMeshSurface adds its own geometry and calls the other
// overload.
bool NavMeshSystem::Bake(const NavMeshBuildSettings& settings) {
    _gathered.Clear();
    AppendSourceGeometry(_gathered);
    bool ok = Bake(_gathered, settings);
    // The soup is only needed during the bake; give its memory back.
    _gathered = NavGeometry();
    return ok;
}

bool NavMeshSystem::Bake(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    return Install(NavMeshData::Bake(geometry, settings));
}

bool NavMeshSystem::Install(std::unique_ptr<NavMeshData> data) {
    // The old mesh goes first, so a failed bake leaves no mesh rather than a stale one.
    _data.reset();
    ++_version;
    if (!data)
        return false;
    // The query keeps this mesh's address, which stays valid because moving the unique_ptr does
    // not move the mesh.
    if (dtStatusFailed(_query->init(&data->Mesh(), kMaxSearchNodes))) {
        LogError("NavMesh: Detour could not prepare its query for the baked mesh");
        return false;
    }
    _data = std::move(data);
    World* world = World::CurrentOrNull();
    _bakedScene = world ? world->ActiveSceneHandle() : 0;
    return true;
}

void NavMeshSystem::Clear() {
    if (_data) {
        _data.reset();
        ++_version;
    }
}

void NavMeshSystem::OnSceneUnloaded(int sceneHandle) {
    if (sceneHandle == _bakedScene)
        Clear();
}

bool NavMeshSystem::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    hit.position = point;
    hit.distance = Mathf::Infinity;
    // After a reset the query still points at the freed mesh, so _data must be checked before
    // using it. The negated comparison also refuses NaN.
    if (!_data || !(maxDistance >= 0.0f))
        return false;
    dtQueryFilter filter;
    nav_detail::SetAreaMask(filter, areaMask);
    float center[3];
    nav_detail::ToRecast(point, center);
    // The box search may return a polygon whose nearest point lies in a box corner; the distance check
    // below makes the radius a true sphere.
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with ref 0 when the box holds no matching polygon.
    if (dtStatusFailed(_query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
        return false;
    Vector3 found = nav_detail::FromRecast(nearest);
    float distance = Vector3::Distance(found, point);
    // With maxDistance 1, a box corner lies about 1.73 away and is refused here.
    if (distance > maxDistance)
        return false;
    unsigned char area = 0;
    _data->Mesh().getPolyArea(ref, &area);
    hit.position = found;
    hit.distance = distance;
    // Stored area 3 is index 2, giving mask 4.
    hit.mask = area > 0 ? 1 << (area - 1) : 0;
    hit.hit = true;
    return true;
}

} // namespace engine
