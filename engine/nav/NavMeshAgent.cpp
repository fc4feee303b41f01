/*
 * Moves an object over the navigation mesh by steering a Detour path corridor toward a
 * destination. SetDestination only records the goal; Update then catches up with rebakes and
 * outside moves of the transform, plans if needed, steers and writes the transform, in that order,
 * because planning and steering need a corridor that belongs to the current mesh. The corridor
 * holds the position on the surface, and _baseOffset separates it from the transform's. Corners
 * and remaining distance are derived from the corridor and go stale when it moves.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAreaFilter.h"
#include "engine/nav/NavCoordinates.h"
#include "engine/nav/NavMeshSystem.h"

#include <DetourNavMeshQuery.h>
#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <fmt/format.h>

#include <array>

namespace engine {
namespace {

// Corners looked ahead for steering and the remaining distance; beyond them the rest is measured straight.
constexpr int kMaxCorners = 32;
// How far a destination may lie from the mesh and still be walked to (half box, metres).
constexpr float kDestinationExtents[3] = {2.0f, 4.0f, 2.0f};

} // namespace

// Detour state, allocated once with the agent.
struct NavMeshAgent::Detour {
    dtPathCorridor corridor;
    dtQueryFilter filter;
    // Receives the polygons from findPath before setCorridor copies them into the corridor.
    std::array<dtPolyRef, kMaxPathPolygons> pathScratch{};
    // Three floats per corner, nearest corner first; only the first cornerCount entries of the
    // corner arrays are valid.
    std::array<float, kMaxCorners * 3> cornerVerts{};
    std::array<unsigned char, kMaxCorners> cornerFlags{};
    std::array<dtPolyRef, kMaxCorners> cornerPolys{};
    int cornerCount = 0;
};

NavMeshAgent::NavMeshAgent() : _detour(std::make_unique<Detour>()) {
    // The corridor allocates its polygon buffer here, so this has to run before any reset or
    // setCorridor.
    _detour->corridor.init(kMaxPathPolygons);
    nav_detail::SetAreaMask(_detour->filter, _areaMask);
}

NavMeshAgent::~NavMeshAgent() = default;

// Affects the mesh queries made from now on; a path already planned is not searched again.
void NavMeshAgent::SetAreaMask(int mask) {
    _areaMask = mask;
    nav_detail::SetAreaMask(_detour->filter, mask);
}

Vector3 NavMeshAgent::SurfacePosition() const {
    return nav_detail::FromRecast(_detour->corridor.getPos());
}

Vector3 NavMeshAgent::nextPosition() const {
    if (!isOnNavMesh())
        return transform().position();
    // The offset is added here and subtracted wherever a transform position goes to the mesh: a
    // surface height of 1.0 with an offset of 0.5 puts the transform at 1.5.
    return SurfacePosition() + Vector3::Up() * _baseOffset;
}

Vector3 NavMeshAgent::destination() const { return _hasDestination ? _destination : nextPosition(); }

float NavMeshAgent::remainingDistance() const {
    // Infinity keeps a test such as "remaining distance below the stopping distance" from passing
    // before the path has been planned.
    if (_pathPending)
        return Mathf::Infinity;
    return _hasPath ? _remainingDistance : 0.0f;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!_hasPath || _detour->cornerCount == 0)
        return nextPosition();
    return nav_detail::FromRecast(_detour->cornerVerts.data());
}

void NavMeshAgent::OnEnable() {
    _system = &gameObject().world().GetOrAddSystem<NavMeshSystem>();
    // Forgetting the version makes SyncWithMesh place the agent afresh as soon as the system
    // reports a version other than 0.
    _meshVersion = 0;
    _velocity = Vector3::Zero();
    SyncWithMesh();
}

void NavMeshAgent::OnDisable() {
    DropPath();
    _hasDestination = false;
    _onNavMesh = false;
    _meshVersion = 0;
    _velocity = Vector3::Zero();
}

void NavMeshAgent::DropPath() {
    _hasPath = false;
    _pathTruncated = false;
    _pathPending = false;
    _remainingDistance = 0.0f;
    _detour->cornerCount = 0;
}

// Binds the corridor to the polygon nearest the given surface point. On failure the corridor and
// _onNavMesh keep their former values, so callers can carry on from the old place.
bool NavMeshAgent::Place(Vector3 surfacePosition) {
    dtNavMeshQuery* query = _system ? _system->Query() : nullptr;
    if (!query)
        return false;
    float center[3];
    nav_detail::ToRecast(surfacePosition, center);
    // Half sizes of the search box, with a floor for small agents: a radius of 0.3 searches 1.0 to
    // each side, a radius of 0.8 searches 1.6.
    const float horizontal = Mathf::Max(_radius, 0.5f) * 2.0f;
    const float extents[3] = {horizontal, Mathf::Max(_height, 1.0f), horizontal};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box holds no matching polygon, so both
    // checks are needed.
    if (dtStatusFailed(query->findNearestPoly(center, extents, &_detour->filter, &ref, nearest)) || ref == 0)
        return false;
    _detour->corridor.reset(ref, nearest);
    _onNavMesh = true;
    return true;
}

// Polygon references die with the mesh they point into: after any rebake the agent places itself again
// where its transform stands and asks for its destination anew.
bool NavMeshAgent::SyncWithMesh() {
    if (!_system)
        return false;
    if (_system->Version() == _meshVersion)
        return _onNavMesh;
    // Recorded before placement is tried, so a failed attempt warns once and is not repeated each
    // frame; the agent then stays off the mesh until the version changes, it is enabled again or
    // Warp places it.
    _meshVersion = _system->Version();
    _onNavMesh = false;
    DropPath();
    if (!_system->HasMesh())
        return false;
    if (!Place(transform().position() - Vector3::Up() * _baseOffset)) {
        Vector3 p = transform().position();
        LogWarning(fmt::format("NavMeshAgent on '{}': no navigation mesh near ({:.2f}, {:.2f}, {:.2f}); the agent "
                               "stays off the mesh",
                               gameObject().Name(), p.x, p.y, p.z));
        return false;
    }
    // Takes the current transform as the baseline, so that Update does not mistake it for an
    // outside move.
    _lastWrittenPosition = transform().position();
    _wrotePosition = true;
    // Has to follow DropPath, which clears the pending flag.
    if (_hasDestination)
        _pathPending = true;
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled() || !SyncWithMesh()) {
        LogError(fmt::format("NavMeshAgent on '{}': SetDestination needs an active agent placed on a navigation mesh",
                             gameObject().Name()));
        return false;
    }
    _destination = target;
    _hasDestination = true;
    // The search itself waits for the next Update, so several calls in one frame cost a single
    // search, for the last target.
    _pathPending = true;
    return true;
}

// Forgets the path and destination but leaves the velocity, so the agent brakes to rest over the
// following updates instead of halting at once.
void NavMeshAgent::ResetPath() {
    DropPath();
    _hasDestination = false;
    if (_onNavMesh)
        _detour->corridor.reset(_detour->corridor.getFirstPoly(), _detour->corridor.getPos());
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled())
        return false;
    // The result is ignored on purpose: the agent may stand off the mesh now and still be warped
    // onto it. The call is needed to bring the mesh version up to date before placing.
    SyncWithMesh();
    if (!Place(position - Vector3::Up() * _baseOffset))
        return false;
    // Cleared only once placement has succeeded, so a refused warp keeps the destination.
    DropPath();
    _hasDestination = false;
    _velocity = Vector3::Zero();
    Vector3 placed = nextPosition();
    transform().SetPosition(placed);
    _lastWrittenPosition = placed;
    _wrotePosition = true;
    return true;
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
    if (!isActiveAndEnabled() || !SyncWithMesh())
        return;
    float target[3];
    nav_detail::ToRecast(position - Vector3::Up() * _baseOffset, target);
    // Slides along the surface from the present position, so the agent ends where the mesh lets it
    // go, which may be short of the target. The transform is not written here.
    _detour->corridor.movePosition(target, _system->Query(), &_detour->filter);
    RefreshCorners();
}

void NavMeshAgent::ComputePath() {
    _pathPending = false;
    dtNavMeshQuery* query = _system->Query();
    dtPathCorridor& corridor = _detour->corridor;
    const dtPolyRef startRef = corridor.getFirstPoly();
    float startPos[3];
    dtVcopy(startPos, corridor.getPos());
    // Shrinks the corridor to the polygon underfoot, so that a failed search below leaves the
    // agent on the mesh without an old route.
    corridor.reset(startRef, startPos);
    _hasPath = false;
    _pathTruncated = false;

    float target[3];
    nav_detail::ToRecast(_destination, target);
    dtPolyRef endRef = 0;
    float endPos[3];
    if (dtStatusFailed(query->findNearestPoly(target, kDestinationExtents, &_detour->filter, &endRef, endPos)) ||
        endRef == 0) {
        // With _hasPath false this zeroes the corners and the distance; the destination itself
        // stays recorded.
        RefreshCorners();
        return;
    }
    int count = 0;
    dtStatus status = query->findPath(startRef, endRef, startPos, endPos, &_detour->filter, _detour->pathScratch.data(),
                                      &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        RefreshCorners();
        return;
    }
    // An unreachable destination: walk to the closest point of the last polygon reached.
    if (_detour->pathScratch[static_cast<size_t>(count - 1)] != endRef)
        query->closestPointOnPoly(_detour->pathScratch[static_cast<size_t>(count - 1)], endPos, endPos, nullptr);
    corridor.setCorridor(endPos, _detour->pathScratch.data(), count);
    _hasPath = true;
    // Longer than the buffer: follow what fits, then plan the rest from its end (see Steer).
    _pathTruncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    RefreshCorners();
}

void NavMeshAgent::RefreshCorners() {
    Detour& d = *_detour;
    if (!_hasPath) {
        d.cornerCount = 0;
        _remainingDistance = 0.0f;
        return;
    }
    // Detour drops leading corners that the agent has practically reached, so the first one left
    // is the point to steer at, and the count falls to 0 at the corridor's end.
    d.cornerCount = d.corridor.findCorners(d.cornerVerts.data(), d.cornerFlags.data(), d.cornerPolys.data(),
                                           kMaxCorners, _system->Query(), &d.filter);
    Vector3 previous = SurfacePosition();
    float distance = 0.0f;
    // Sums the legs from the agent onward: from (0,0,0) through (3,0,0) to (3,0,4) gives 3 + 4 =
    // 7.
    for (int i = 0; i < d.cornerCount; ++i) {
        Vector3 corner = nav_detail::FromRecast(&d.cornerVerts[static_cast<size_t>(i) * 3]);
        distance += Vector3::Distance(previous, corner);
        previous = corner;
    }
    bool reachesEnd = d.cornerCount > 0 && (d.cornerFlags[static_cast<size_t>(d.cornerCount - 1)] & DT_STRAIGHTPATH_END);
    if (d.cornerCount == kMaxCorners && !reachesEnd)
        distance += Vector3::Distance(previous, nav_detail::FromRecast(d.corridor.getTarget()));
    // A truncated path does not end at the destination: count the rest as the crow flies.
    if (_pathTruncated)
        distance += Vector3::Distance(nav_detail::FromRecast(d.corridor.getTarget()), _destination);
    _remainingDistance = distance;
}

void NavMeshAgent::Steer(float deltaTime) {
    Detour& d = *_detour;
    const Vector3 position = SurfacePosition();
    const float acceleration = Mathf::Max(_acceleration, 0.0f);
    const bool endInSight =
        d.cornerCount > 0 && (d.cornerFlags[static_cast<size_t>(d.cornerCount - 1)] & DT_STRAIGHTPATH_END);
    const float toStop = _remainingDistance - Mathf::Max(_stoppingDistance, 0.0f);

    Vector3 desired = Vector3::Zero();
    if (_hasPath && !_isStopped && d.cornerCount > 0 && toStop > 0.0f) {
        Vector3 toCorner = nav_detail::FromRecast(d.cornerVerts.data()) - position;
        // Steering is horizontal only; movePosition takes care of the height by keeping the point
        // on the mesh.
        toCorner.y = 0.0f;
        float targetSpeed = Mathf::Max(_speed, 0.0f);
        // Fastest speed that can still brake to rest at the stopping distance.
        if (_autoBraking && endInSight)
            targetSpeed = Mathf::Min(targetSpeed, Mathf::Sqrt(2.0f * acceleration * toStop));
        desired = toCorner.Normalized() * targetSpeed;
    }
    // Runs with a zero target too, so a stopped or pathless agent slows at the same rate:
    // acceleration 8 over 0.02 s changes the velocity by at most 0.16.
    _velocity = Vector3::MoveTowards(_velocity, desired, acceleration * deltaTime);

    Vector3 step = _velocity * deltaTime;
    // Never run past the end of the path.
    if (_hasPath && endInSight && step.Magnitude() > _remainingDistance)
        step = step.Normalized() * _remainingDistance;
    if (step.SqrMagnitude() > 0.0f) {
        float next[3];
        nav_detail::ToRecast(position + step, next);
        d.corridor.movePosition(next, _system->Query(), &d.filter);
    }
    if (_hasPath)
        RefreshCorners();
    // No corners left on a truncated path means the end of the buffered part is reached; the next
    // Update plans on from there.
    if (_pathTruncated && _hasPath && d.cornerCount == 0)
        _pathPending = true;
}

void NavMeshAgent::WriteTransform() {
    Transform& t = transform();
    if (_updateRotation) {
        Vector3 heading{_velocity.x, 0.0f, _velocity.z};
        // Below about 0.001 m/s there is no usable direction, so the agent keeps its last facing.
        if (heading.SqrMagnitude() > 1e-6f) {
            Quaternion facing = Quaternion::LookRotation(heading, Vector3::Up());
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), facing,
                                                    Mathf::Max(_angularSpeed, 0.0f) * Time::DeltaTime()));
        }
    }
    if (_updatePosition) {
        Vector3 placed = nextPosition();
        t.SetPosition(placed);
        // Remembered so that Update can tell this write from a move made by other code.
        _lastWrittenPosition = placed;
        _wrotePosition = true;
    }
}

void NavMeshAgent::Update() {
    if (!SyncWithMesh())
        return;
    // Someone moved the transform (a spawner, a teleport): the agent follows it onto the mesh.
    if (_updatePosition && _wrotePosition && transform().position() != _lastWrittenPosition) {
        Vector3 moved = transform().position();
        if (Place(moved - Vector3::Up() * _baseOffset)) {
            _velocity = Vector3::Zero();
            if (_hasDestination)
                _pathPending = true;
            else
                DropPath();
        }
        // Recorded even when Place failed, so each outside move is tried once. In that case the
        // corridor still holds the old place, and WriteTransform puts the object back there.
        _lastWrittenPosition = moved;
    }
    if (_pathPending)
        ComputePath();
    const float dt = Time::DeltaTime();
    // With time standing still the path is still planned, but nothing moves and the transform is
    // left alone.
    if (dt <= 0.0f)
        return;
    Steer(dt);
    WriteTransform();
}

} // namespace engine
