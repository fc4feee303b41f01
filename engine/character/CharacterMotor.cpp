/*
 * Steps a capsule character on the fixed clock and shows it on the frame clock. The pose that
 * counts is the transient one: Simulate moves it, Interpolate blends it with the pose from the
 * start of the step, and the transform receives the result. The transform is still watched,
 * because a pose that differs from the last one written here restarts the motor from that spot.
 * Physics queries share one set of result buffers, so each result must be used before the next
 * query of its kind.
 */
#include "engine/character/CharacterMotor.h"

#include "engine/character/CharacterMotorCallbacks.h"
#include "engine/character/CharacterSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderPenetration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

// Each query fills its array from the start, up to kMaxHits entries; entries past the returned
// count are left over from earlier queries.
struct CharacterMotor::Scratch {
    std::array<RaycastHit, kMaxHits> hits;
    std::array<ColliderPenetration, kMaxHits> penetrations;
};

CharacterMotor::CharacterMotor() : _scratch(std::make_unique<Scratch>()) {}

// Defined here rather than in the header because unique_ptr can only delete Scratch where its
// definition is known.
CharacterMotor::~CharacterMotor() = default;

Rigidbody* CharacterMotor::movingBody() const { return _movingBody.Get(); }

void CharacterMotor::Awake() {
    _capsule = GetComponent<CapsuleCollider>();
    if (!_capsule)
        LogError(fmt::format("CharacterMotor on '{}': needs a CapsuleCollider on the same object; it will not move",
                             gameObject().Name()));
    _transientPosition = _initialTickPosition = transform().position();
    _transientRotation = _initialTickRotation = transform().rotation();
}

// Starts from wherever the transform is now, with no ground and no moving body. The base velocity
// is not reset, so it outlasts a disable and enable.
void CharacterMotor::OnEnable() {
    World& world = gameObject().world();
    _physics = &PhysicsWorld::Of(world);
    world.GetOrAddSystem<CharacterSystem>().Add(*this);
    RefreshColliders();
    Teleport(transform().position(), transform().rotation(), true);
}

void CharacterMotor::OnDisable() {
    if (CharacterSystem* system = gameObject().world().GetSystem<CharacterSystem>())
        system->Remove(*this);
    _movingBody.Reset();
    _frameBody.Reset();
    _movingBodyVelocity = Vector3::Zero();
    _movingBodyRotationDelta = Quaternion::Identity();
}

// Looks for the capsule again, so one added after Awake is picked up at the next enable.
void CharacterMotor::RefreshColliders() {
    _ownColliders = GetComponentsInChildren<Collider>(true);
    if (!_capsule)
        _capsule = GetComponent<CapsuleCollider>();
}

// Read from the collider on every call, so a changed height counts from the next query on.
CharacterMotor::CapsuleShape CharacterMotor::Shape() const {
    CapsuleShape shape;
    if (!_capsule)
        return shape;
    shape.radius = Mathf::Max(_capsule->radius(), 0.01f);
    // The height includes both round ends: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius would go negative, so it stops at 0 and the shape becomes a sphere.
    shape.halfSegment = Mathf::Max(_capsule->height() * 0.5f - shape.radius, 0.0f);
    shape.center = _capsule->center();
    return shape;
}

// Gives the centres of the end spheres, not the tips; the capsule reaches one radius further at
// each end.
void CharacterMotor::CapsuleEnds(Vector3 position, Quaternion rotation, Vector3& bottom, Vector3& top) const {
    CapsuleShape shape = Shape();
    Vector3 middle = position + rotation * shape.center;
    Vector3 up = rotation * Vector3::Up();
    bottom = middle - up * shape.halfSegment;
    top = middle + up * shape.halfSegment;
}

// Queries already leave out triggers and the character's own colliders; the callbacks have the last word.
bool CharacterMotor::IsValidCollider(const Collider* collider) const {
    if (!collider)
        return false;
    return !_callbacks || _callbacks->IsColliderValidForCollisions(*collider);
}

bool CharacterMotor::IsStableOnNormal(Vector3 normal) const {
    return Vector3::Angle(characterUp(), normal) <= _maxStableSlopeAngle;
}

// Example with up (0, 1, 0): direction (0, 0, 1) gives right (-1, 0, 0), and a slope normal (0,
// 0.8, -0.6) then gives (0, 0.6, 0.8), forward and uphill. The length of direction is dropped, so
// callers scale the result themselves. A direction along up has no heading, and its cross product
// is zero.
Vector3 CharacterMotor::GetDirectionTangentToSurface(Vector3 direction, Vector3 surfaceNormal) const {
    Vector3 right = Vector3::Cross(direction, characterUp());
    return Vector3::Cross(surfaceNormal, right).Normalized();
}

// Tests a pose given by the caller and moves nothing. When it returns false, closest is left as it
// was.
bool CharacterMotor::Sweep(Vector3 position, Quaternion rotation, Vector3 direction, float distance, Hit& closest) {
    if (!_physics || !_capsule || distance <= 0.0f)
        return false;
    Vector3 bottom, top;
    CapsuleEnds(position, rotation, bottom, top);
    const int count =
        _physics->CapsuleCastNonAlloc(bottom, top, Shape().radius, direction, _scratch->hits, distance,
                                      _collidableLayers, QueryTriggerInteraction::Ignore, _ownColliders);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = _scratch->hits[static_cast<size_t>(i)];
        Collider* collider = hit.collider();
        // Surfaces the capsule moves away from (it rests against them within the skin) do not stop it.
        if (!IsValidCollider(collider) || Vector3::Dot(hit.normal, direction) >= 0.0f)
            continue;
        // The found flag lets the first accepted hit in whatever closest held before; after that
        // only a nearer one replaces it.
        if (!found || hit.distance < closest.distance) {
            closest = Hit{hit.point, hit.normal, hit.distance, collider};
            found = true;
        }
    }
    return found;
}

void CharacterMotor::ResolveOverlaps() {
    if (!_physics || !_capsule)
        return;
    // Leaving one collider can push the capsule into another, so each pass queries again from the
    // new position, until a pass moves nothing or the passes run out.
    for (int iteration = 0; iteration < _maxDecollisionIterations; ++iteration) {
        Vector3 bottom, top;
        CapsuleEnds(_transientPosition, _transientRotation, bottom, top);
        const int count = _physics->ComputeCapsulePenetrations(
            bottom, top, Shape().radius, _scratch->penetrations, _collidableLayers,
            QueryTriggerInteraction::Ignore, _ownColliders);
        bool moved = false;
        for (int i = 0; i < count; ++i) {
            const ColliderPenetration& p = _scratch->penetrations[static_cast<size_t>(i)];
            if (p.distance <= 0.0f || !IsValidCollider(p.collider()))
                continue;
            // Half a skin is added to the depth so the capsule ends clear of the surface: a depth
            // of 0.03 moves it 0.035.
            _transientPosition += p.direction * (p.distance + kSkinWidth * 0.5f);
            // Pushed out of a surface: the velocity into it is gone too.
            float into = Vector3::Dot(_baseVelocity, p.direction);
            // Velocity (3, 0, 1) against a push along (-1, 0, 0) gives into = -3 and leaves (0, 0,
            // 1): sliding along the surface survives.
            if (into < 0.0f)
                _baseVelocity -= p.direction * into;
            moved = true;
        }
        if (!moved)
            break;
    }
}

bool CharacterMotor::HasOverlaps() {
    if (!_physics || !_capsule)
        return false;
    Vector3 bottom, top;
    CapsuleEnds(_transientPosition, _transientRotation, bottom, top);
    const int count = _physics->ComputeCapsulePenetrations(bottom, top, Shape().radius,
                                                           _scratch->penetrations, _collidableLayers,
                                                           QueryTriggerInteraction::Ignore, _ownColliders);
    for (int i = 0; i < count; ++i) {
        const ColliderPenetration& p = _scratch->penetrations[static_cast<size_t>(i)];
        // Contact within the skin is normal at rest, so a depth of 0.005 does not count as an
        // overlap.
        if (p.distance > kSkinWidth && IsValidCollider(p.collider()))
            return true;
    }
    return false;
}

void CharacterMotor::SetPositionAndRotation(Vector3 position, Quaternion rotation, bool bypassInterpolation) {
    Teleport(position, rotation, bypassInterpolation);
}

void CharacterMotor::SetPosition(Vector3 position, bool bypassInterpolation) {
    Teleport(position, _transientRotation, bypassInterpolation);
}

void CharacterMotor::SetRotation(Quaternion rotation, bool bypassInterpolation) {
    Teleport(_transientPosition, rotation, bypassInterpolation);
}

void CharacterMotor::Teleport(Vector3 position, Quaternion rotation, bool bypassInterpolation) {
    _transientPosition = position;
    _transientRotation = rotation;
    // Without the bypass neither the transform nor the record of its last write changes, so
    // Simulate does not take this call for a move by other code.
    if (bypassInterpolation) {
        _initialTickPosition = position;
        _initialTickRotation = rotation;
        WriteTransform(position, rotation);
    }
    // A teleport is not a step off the body: nothing of its motion comes along.
    _movingBody.Reset();
    _frameBody.Reset();
    _movingBodyVelocity = Vector3::Zero();
    _movingBodyRotationDelta = Quaternion::Identity();
    _grounding = CharacterGroundingReport{};
}

void CharacterMotor::WriteTransform(Vector3 position, Quaternion rotation) {
    transform().SetPositionAndRotation(position, rotation);
    // Reads the pose back instead of keeping the arguments: Simulate compares exactly, and any
    // rounding inside the transform would look like a move by game code.
    _lastWrittenPosition = transform().position();
    _lastWrittenRotation = transform().rotation();
    _wroteTransform = true;
}

void CharacterMotor::ForceUnground(float seconds) {
    // The longer time wins, so asking for 0.05 while 0.1 is left does not shorten it. The flag
    // makes even a request for 0 seconds hold until the end of a step.
    _mustUngroundTime = Mathf::Max(_mustUngroundTime, seconds);
    _mustUngroundNow = true;
}

void CharacterMotor::FixedUpdate() { Simulate(Time::FixedDeltaTime()); }

void CharacterMotor::Simulate(float deltaTime) {
    if (!_capsule || deltaTime <= 0.0f)
        return;
    // Game code moved the transform itself: take that as a teleport.
    if (_wroteTransform &&
        (transform().position() != _lastWrittenPosition || transform().rotation() != _lastWrittenRotation))
        Teleport(transform().position(), transform().rotation(), true);

    _initialTickPosition = _transientPosition;
    _initialTickRotation = _transientRotation;
    // Copied after the teleport check, so a moved character starts the step with both reports
    // empty.
    _lastGrounding = _grounding;
    const Vector3 start = _transientPosition;

    if (_callbacks)
        _callbacks->BeforeCharacterUpdate(deltaTime);
    // Runs after BeforeCharacterUpdate, so a capsule resized there is checked for overlaps before
    // it moves.
    ResolveOverlaps();
    if (_callbacks) {
        // Rotation comes first so that UpdateVelocity already sees this step's characterUp. It is
        // normalized because the callback may return a quaternion that is not of unit length.
        _callbacks->UpdateRotation(_transientRotation, deltaTime);
        _transientRotation.Normalize();
        _callbacks->UpdateVelocity(_baseVelocity, deltaTime);
    }
    MoveAndSlide(_baseVelocity * deltaTime, deltaTime);
    ProbeGround(deltaTime);
    if (_callbacks)
        _callbacks->PostGroundingUpdate(deltaTime);
    UpdateMovingBody(deltaTime);
    // Measured from the start of the step, so pushes out of overlaps count too and a blocked move
    // shows less than baseVelocity: 0.1 units in 0.02 s is 5.
    _velocity = (_transientPosition - start) / deltaTime;
    if (_callbacks)
        _callbacks->AfterCharacterUpdate(deltaTime);

    // Cleared only now, so a ForceUnground made in UpdateVelocity still covers this step's probe.
    // The timer also runs down here: 0.1 s lasts about five steps of 0.02 s, counting this one.
    _mustUngroundNow = false;
    _mustUngroundTime = Mathf::Max(0.0f, _mustUngroundTime - deltaTime);
    if (!_interpolate)
        WriteTransform(_transientPosition, _transientRotation);
}

void CharacterMotor::Interpolate(float alpha) {
    if (!_capsule)
        return;
    // Written again each frame because riding a body moves the simulated pose after Simulate has
    // written it.
    if (!_interpolate) {
        WriteTransform(_transientPosition, _transientRotation);
        return;
    }
    alpha = Mathf::Clamp01(alpha);
    WriteTransform(Vector3::Lerp(_initialTickPosition, _transientPosition, alpha),
                   Quaternion::Slerp(_initialTickRotation, _transientRotation, alpha));
}

} // namespace engine
