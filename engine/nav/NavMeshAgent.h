#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"

#include <cstdint>
#include <memory>

namespace engine {

template <typename T>
class FieldRegistry;

class NavMeshSystem;

// Walks its object along paths on the navigation mesh. Each Update (game time: it stands still at time
// scale 0) it computes a requested path, steers toward the next corner with its speed, acceleration and
// angular speed, brakes to stop within stoppingDistance of the end, and writes the result to the transform
// (updatePosition / updateRotation). Path buffers are allocated once per agent; steady-state updates
// allocate nothing. Main thread only.
//
// Placement: an enabled agent snaps to the mesh near its transform; it re-places itself when the mesh is
// rebaked or when something else moves its transform. Disabling it drops its path.
class NavMeshAgent final : public Component {
public:
    // Designer data keys (see NavTypes.cpp).
    static void RegisterFields(FieldRegistry<NavMeshAgent>& r);

    // Longest path kept, in polygons; a longer one is followed as far as it reaches and replanned from there.
    static constexpr int kMaxPathPolygons = 256;

    NavMeshAgent();
    ~NavMeshAgent() override;

    [[nodiscard]] float speed() const { return _speed; }
    void SetSpeed(float v) { _speed = v; }
    // Degrees per second the object turns toward its direction of travel.
    [[nodiscard]] float angularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float v) { _angularSpeed = v; }
    [[nodiscard]] float acceleration() const { return _acceleration; }
    void SetAcceleration(float v) { _acceleration = v; }
    [[nodiscard]] float stoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float v) { _stoppingDistance = v; }
    // Slow down so the agent comes to rest at the stopping distance instead of running through it.
    [[nodiscard]] bool autoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool v) { _autoBraking = v; }
    [[nodiscard]] float radius() const { return _radius; }
    void SetRadius(float v) { _radius = v; }
    [[nodiscard]] float height() const { return _height; }
    void SetHeight(float v) { _height = v; }
    // Height of the transform's pivot above the mesh surface.
    [[nodiscard]] float baseOffset() const { return _baseOffset; }
    void SetBaseOffset(float v) { _baseOffset = v; }
    // Areas walked on (bit i = area i).
    [[nodiscard]] int areaMask() const { return _areaMask; }
    void SetAreaMask(int mask);
    [[nodiscard]] bool updatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool v) { _updatePosition = v; }
    [[nodiscard]] bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool v) { _updateRotation = v; }

    // Stopped agents brake to a halt and keep their path.
    [[nodiscard]] bool isStopped() const { return _isStopped; }
    void SetIsStopped(bool v) { _isStopped = v; }

    // Requests a path to target; it is computed at the agent's next Update (pathPending until then).
    // False, with an error naming the object, when the agent is not active and placed on the mesh.
    bool SetDestination(Vector3 target);
    // The requested destination, or the agent's own position when it has none.
    [[nodiscard]] Vector3 destination() const;
    [[nodiscard]] bool pathPending() const { return _pathPending; }
    [[nodiscard]] bool hasPath() const { return _hasPath; }
    // Along the path from the agent to its end: infinity while the path is pending, 0 without a path.
    [[nodiscard]] float remainingDistance() const;
    // Drops the path and destination; the agent brakes to a halt.
    void ResetPath();
    // Moves the agent and its transform to the nearest mesh point at once, dropping path and velocity.
    // False (nothing changes) when no mesh is near.
    bool Warp(Vector3 position);
    // Where the agent stands in transform terms (mesh point + baseOffset). Setting it moves the simulated
    // agent along the mesh toward the point; the transform follows at the next Update when updatePosition.
    [[nodiscard]] Vector3 nextPosition() const;
    void SetNextPosition(Vector3 position);
    [[nodiscard]] Vector3 velocity() const { return _velocity; }
    // The corner the agent heads for now (its position when it has none).
    [[nodiscard]] Vector3 steeringTarget() const;
    [[nodiscard]] bool isOnNavMesh() const { return _onNavMesh && isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Detour;

    bool SyncWithMesh();
    bool Place(Vector3 surfacePosition);
    void DropPath();
    void ComputePath();
    void RefreshCorners();
    void Steer(float deltaTime);
    void WriteTransform();
    [[nodiscard]] Vector3 SurfacePosition() const;

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    bool _autoBraking = true;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    int _areaMask = NavMesh::AllAreas;
    bool _updatePosition = true;
    bool _updateRotation = true;
    bool _isStopped = false;

    std::unique_ptr<Detour> _detour;
    NavMeshSystem* _system = nullptr;
    uint32_t _meshVersion = 0;
    bool _onNavMesh = false;
    bool _hasDestination = false;
    bool _pathPending = false;
    bool _hasPath = false;
    bool _pathTruncated = false;
    Vector3 _destination;
    Vector3 _velocity;
    float _remainingDistance = 0.0f;
    Vector3 _lastWrittenPosition;
    bool _wrotePosition = false;
};

} // namespace engine
