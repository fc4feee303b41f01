/*
 * Turns a triangle soup into a loaded Detour mesh: it checks the settings and indices, marks flat
 * enough triangles with their area, runs Recast from voxels through regions and contours to
 * polygons, and packs the result into one Detour tile. Areas travel as index + 1 while Recast
 * holds them and gain a flag bit per index for query filters at the end. The stages must keep
 * their order, as later ones read what earlier ones built. A failed step returns null, and the
 * smart pointers release the intermediate grids.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/nav/NavCoordinates.h"
#include "engine/nav/NavGeometry.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Recast's own messages go to our log; its timers stay off.
class BakeContext final : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        std::string_view text(message, static_cast<size_t>(length));
        // Progress messages match neither branch and are dropped, so a normal bake logs nothing
        // from Recast.
        if (category == RC_LOG_ERROR)
            LogError(fmt::format("NavMesh bake: {}", text));
        else if (category == RC_LOG_WARNING)
            LogWarning(fmt::format("NavMesh bake: {}", text));
    }
};

// Recast objects must go back through their own free functions. Wrapping these as deleters lets
// Bake return early from a failed stage without cleaning up by hand.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// NaN fails the comparison and infinity fails isfinite, so neither reaches the divisions and
// integer casts in Bake.
bool Positive(float value, const char* field) {
    if (value > 0.0f && std::isfinite(value))
        return true;
    LogError(fmt::format("NavMesh bake: setting '{}' must be above 0 (got {})", field, value));
    return false;
}

bool NonNegative(float value, const char* field) {
    if (value >= 0.0f && std::isfinite(value))
        return true;
    LogError(fmt::format("NavMesh bake: setting '{}' must not be negative (got {})", field, value));
    return false;
}

bool Validate(const NavMeshBuildSettings& s) {
    // The single & is deliberate: unlike && it does not short-circuit, so one run logs every bad
    // setting instead of only the first.
    bool ok = Positive(s.cellSize, "cellSize") & Positive(s.cellHeight, "cellHeight") &
              Positive(s.agentHeight, "agentHeight") & NonNegative(s.agentRadius, "agentRadius") &
              NonNegative(s.agentClimb, "agentClimb") & NonNegative(s.minRegionArea, "minRegionArea") &
              NonNegative(s.mergeRegionArea, "mergeRegionArea") & NonNegative(s.maxEdgeLength, "maxEdgeLength") &
              Positive(s.maxSimplificationError, "maxSimplificationError") &
              NonNegative(s.detailSampleDistance, "detailSampleDistance") &
              NonNegative(s.detailSampleMaxError, "detailSampleMaxError");
    // Written as a negated range so that NaN is refused too. Staying below 90 keeps the cosine
    // threshold in Bake above 0, which rules out vertical faces.
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) {
        LogError(fmt::format("NavMesh bake: setting 'agentMaxSlope' must be in [0, 90) degrees (got {})",
                             s.agentMaxSlope));
        ok = false;
    }
    return ok;
}

// Recast keeps 0 for "not walkable" and 63 as its largest area id; ours are 1 + the area index.
constexpr unsigned char RecastArea(uint8_t area) { return static_cast<unsigned char>(area + 1); }

} // namespace

// Also frees the tile bytes, which the mesh owns once Bake has loaded them with DT_TILE_FREE_DATA.
void NavMeshData::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Bake(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
    if (!Validate(s))
        return nullptr;
    const int triangleCount = geometry.TriangleCount();
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    if (geometry.indices.size() != static_cast<size_t>(triangleCount) * 3) {
        LogError(fmt::format("NavMesh bake: geometry has {} indices for {} triangles", geometry.indices.size(),
                             triangleCount));
        return nullptr;
    }
    // The slope test and the rasterizer index the vertex array without checks of their own, so a
    // bad index has to stop the bake here.
    for (int32_t index : geometry.indices) {
        if (index < 0 || index >= vertexCount) {
            LogError(fmt::format("NavMesh bake: triangle index {} is outside the {} vertices", index, vertexCount));
            return nullptr;
        }
    }
    if (triangleCount == 0) {
        LogWarning("NavMesh bake: no geometry to bake from; the scene has no navigation mesh");
        return nullptr;
    }

    std::vector<float> verts(static_cast<size_t>(vertexCount) * 3);
    for (int i = 0; i < vertexCount; ++i)
        nav_detail::ToRecast(geometry.vertices[static_cast<size_t>(i)], &verts[static_cast<size_t>(i) * 3]);

    // Walkable triangles keep their area only where they are flat enough; Recast's own marker knows a
    // single area, so the slope test is done here with its normal formula.
    const float walkableThreshold = std::cos(s.agentMaxSlope * Mathf::Deg2Rad);
    // Triangles start as not walkable and are rasterized even if they stay so: they still fill
    // voxels and thus act as obstacles.
    std::vector<unsigned char> triAreas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    bool anyWalkable = false;
    for (int t = 0; t < triangleCount; ++t) {
        uint8_t area = geometry.areas[static_cast<size_t>(t)];
        if (area == NavGeometry::kNotWalkable)
            continue;
        const int32_t* tri = &geometry.indices[static_cast<size_t>(t) * 3];
        Vector3 a = geometry.vertices[static_cast<size_t>(tri[0])];
        Vector3 normal = Vector3::Cross(geometry.vertices[static_cast<size_t>(tri[1])] - a,
                                        geometry.vertices[static_cast<size_t>(tri[2])] - a)
                             .Normalized();
        // Compares cosines, so a larger y means flatter. With a 45 degree limit the threshold is
        // about 0.707: a 30 degree ramp (0.866) passes and a 60 degree one (0.5) does not. A face
        // wound to point downward has a negative y and fails, so winding order matters.
        if (normal.y > walkableThreshold) {
            triAreas[static_cast<size_t>(t)] = RecastArea(area);
            anyWalkable = true;
        }
    }
    if (!anyWalkable) {
        LogWarning("NavMesh bake: no walkable triangle within the slope limit; the scene has no navigation mesh");
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Metres become whole voxels, rounded to the cautious side: height and radius up, climb down.
    // With the defaults a radius of 0.5 / 0.15 = 3.33 becomes 4 cells, so walls really keep about
    // 0.6 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Region limits are counted in cells, hence the division by the cell's area: 2 m^2 at 0.15 m
    // cells is 2 / 0.0225 = 88.9, cut to 88.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    // Detour's polygons hold at most 6 vertices, and its builder refuses more.
    cfg.maxVertsPerPoly = 6;
    // A distance of 0 turns off Recast's interior height sampling. Otherwise cells become metres:
    // 6 cells of 0.15 m give a sample every 0.9 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // A single tile keeps the query side simple; beyond this the grid is a designer mistake, not a hub scene.
    constexpr int kMaxGridCells = 4096;
    // At the default cell size of 0.15 m the limit is about 614 m a side. The check comes before
    // the heightfield is allocated, because its memory grows with width times height.
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells) {
        LogError(fmt::format("NavMesh bake: the scene spans {}x{} cells of {} m; raise 'cellSize'", cfg.width,
                             cfg.height, cfg.cs));
        return nullptr;
    }

    BakeContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, geometry.indices.data(), triAreas.data(),
                              triangleCount, *solid, cfg.walkableClimb))
        return nullptr;
    // The filters edit the same spans in turn. The first makes low obstacles such as kerbs
    // walkable when they are within the climb of a walkable span below; the next two then take
    // away ledges with too deep a drop and spans with too little headroom, including any the first
    // one added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return nullptr;
    // The compact field replaces the solid one from here on, so freeing it now lowers the peak
    // memory of the bake.
    solid.reset();
    // Erosion goes first so that distances and regions are measured on the area left after the
    // agent's clearance. The regions grow from the distance field and therefore need it built. The
    // border size of 0 fits a single tile with no neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return nullptr;
    // The detail mesh samples its heights from the compact field, so this is the earliest point
    // where it can go.
    chf.reset();
    contours.reset();

    if (pmesh->npolys == 0) {
        LogWarning("NavMesh bake: the walkable surfaces are all narrower than the agent; no navigation mesh");
        return nullptr;
    }
    // Polygons store 16-bit vertex indices and reserve 0xffff for an empty slot, so Detour cannot
    // take this many.
    if (pmesh->nverts >= 0xffff) {
        LogError(fmt::format("NavMesh bake: {} vertices exceed one tile; raise 'cellSize'", pmesh->nverts));
        return nullptr;
    }
    // Query filters select areas by polygon flag bit: area index i has flag 1 << i.
    for (int i = 0; i < pmesh->npolys; ++i) {
        unsigned char area = pmesh->areas[i];
        // Undoes the + 1 of RecastArea: area index 2 is stored as 3 and gets flag 1 << 2 = 4. The
        // flags are 16 bits wide, so index 15 is the last that fits.
        pmesh->flags[i] = area == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1u << (area - 1));
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants the agent's sizes in metres here, not the voxel counts held in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree lets box queries skip most polygons of the tile instead of testing
    // them one by one.
    params.buildBvTree = true;

    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        LogError("NavMesh bake: Detour could not pack the polygon mesh");
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->_mesh.reset(dtAllocNavMesh());
    // Only a successful init hands tileData to the mesh. On failure the buffer still belongs to
    // this function and must be freed below.
    if (!data->_mesh || dtStatusFailed(data->_mesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        LogError("NavMesh bake: Detour could not load the baked tile");
        return nullptr;
    }
    data->_settings = s;
    data->_polygonCount = pmesh->npolys;
    data->_boundsMin = nav_detail::FromRecast(pmesh->bmin);
    data->_boundsMax = nav_detail::FromRecast(pmesh->bmax);
    return data;
}

} // namespace engine
