#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <cstdint>

namespace engine {

template <typename T>
class FieldRegistry;

// The scene's navigation bake: placed once in a scene, it bakes the scene's static colliders and marked
// render meshes (see StaticColliderNavSource, MeshNavSource and NavMeshModifier) and the registered sources with its settings at
// scene load (its Start runs before every default-order Start, so spawners that sample the
// mesh in their own Start find it), bakes again when re-enabled, and drops its mesh when it is disabled or
// its scene unloads.
class NavMeshSurface final : public Component {
public:
    // Designer data keys (see NavTypes.cpp).
    static void RegisterFields(FieldRegistry<NavMeshSurface>& r);

    static constexpr int ExecutionOrder = -5000;

    [[nodiscard]] float agentRadius() const { return _agentRadius; }
    void SetAgentRadius(float v) { _agentRadius = v; }
    [[nodiscard]] float agentHeight() const { return _agentHeight; }
    void SetAgentHeight(float v) { _agentHeight = v; }
    [[nodiscard]] float agentMaxSlope() const { return _agentMaxSlope; }
    void SetAgentMaxSlope(float v) { _agentMaxSlope = v; }
    [[nodiscard]] float agentClimb() const { return _agentClimb; }
    void SetAgentClimb(float v) { _agentClimb = v; }
    [[nodiscard]] float cellSize() const { return _cellSize; }
    void SetCellSize(float v) { _cellSize = v; }
    [[nodiscard]] float cellHeight() const { return _cellHeight; }
    void SetCellHeight(float v) { _cellHeight = v; }
    // Walkable islands smaller than this (m^2, after the agent radius is taken off the edges) are dropped.
    [[nodiscard]] float minRegionArea() const { return _minRegionArea; }
    void SetMinRegionArea(float v) { _minRegionArea = v; }

    // Bake the scene's static colliders.
    [[nodiscard]] bool collectStaticColliders() const { return _collectStaticColliders; }
    void SetCollectStaticColliders(bool v) { _collectStaticColliders = v; }
    // Bake render meshes that a NavMeshModifier marks.
    [[nodiscard]] bool collectMeshes() const { return _collectMeshes; }
    void SetCollectMeshes(bool v) { _collectMeshes = v; }
    // Layers whose colliders and meshes are baked; registered sources come in either way.
    [[nodiscard]] int layerMask() const { return _layerMask; }
    void SetLayerMask(int v) { _layerMask = v; }

    [[nodiscard]] NavMeshBuildSettings BuildSettings() const;
    // Bakes now (Start calls it); true when a mesh was built.
    bool BuildNavMesh();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    float _agentRadius = 0.5f;
    float _agentHeight = 2.0f;
    float _agentMaxSlope = 45.0f;
    float _agentClimb = 0.4f;
    float _cellSize = 0.15f;
    float _cellHeight = 0.1f;
    float _minRegionArea = 2.0f;
    bool _collectStaticColliders = true;
    bool _collectMeshes = true;
    int _layerMask = -1;
    bool _started = false;
    bool _baked = false;
    uint32_t _bakedVersion = 0;
};

} // namespace engine
