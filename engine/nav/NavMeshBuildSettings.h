#pragma once

namespace engine {

// How a navigation mesh is baked: the walking agent it is made for and the voxel grid it is sampled on.
// Lengths in metres, angles in degrees. Bake validates these and refuses values it cannot build from.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // walls keep this clearance
    float agentHeight = 2.0f;   // lowest ceiling walked under
    float agentMaxSlope = 45.0f;
    float agentClimb = 0.4f;    // step height: ledges up to this are walked over
    // Voxel size across and up. Smaller is more exact and slower to bake (cost grows with 1/cellSize^2).
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;  // islands smaller than this (m^2) are dropped
    float mergeRegionArea = 20.0f;
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f; // in cells
    float detailSampleDistance = 6.0f;   // in cells
    float detailSampleMaxError = 1.0f;   // in cell heights
};

} // namespace engine
