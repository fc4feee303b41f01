#pragma once

#include "engine/character/CharacterGroundingReport.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <vector>

namespace engine {

template <typename T>
class FieldRegistry;

class CapsuleCollider;
class CharacterMotorCallbacks;
class Collider;
class PhysicsWorld;
class Rigidbody;

// A kinematic capsule moved by sweeps through the physics world; physics never pushes it.
//
// Each fixed step (FixedUpdate) it resolves overlaps, asks its callbacks for rotation and velocity, sweeps the velocity through the world
// sliding along what it hits and stepping up ledges up to maxStepHeight, then probes for ground, snapping
// down onto it while it stands; after the physics step it is carried by the body it stands on. Its own colliders (those on its object and children), triggers and
// colliders the callbacks reject are ignored. Between steps the transform is interpolated from the pose
// before the last step to the pose after it (CharacterSystem, every frame). Steady-state steps allocate
// nothing. Main thread only.
//
// The capsule is the CapsuleCollider on the same object (upright, along the character's up). The motor
// writes its transform every frame; a pose change by anyone else is taken as a teleport at the next step,
// so keep the character off moving parents (ride bodies by standing on them instead).
class CharacterMotor final : public Component {
public:
    // Designer data keys (see CharacterTypes.cpp).
    static void RegisterFields(FieldRegistry<CharacterMotor>& r);

    // Gap kept between the capsule and what it touches, so the next sweep does not start in contact.
    static constexpr float kSkinWidth = 0.01f;
    static constexpr int kMaxHits = 16;

    CharacterMotor();
    ~CharacterMotor() override;

    // Designer settings.
    [[nodiscard]] float maxStableSlopeAngle() const { return _maxStableSlopeAngle; }
    void SetMaxStableSlopeAngle(float degrees) { _maxStableSlopeAngle = degrees; }
    [[nodiscard]] float maxStepHeight() const { return _maxStepHeight; }
    void SetMaxStepHeight(float height) { _maxStepHeight = height; }
    [[nodiscard]] bool stepHandling() const { return _stepHandling; }
    void SetStepHandling(bool on) { _stepHandling = on; }
    [[nodiscard]] bool groundSnapping() const { return _groundSnapping; }
    void SetGroundSnapping(bool on) { _groundSnapping = on; }
    [[nodiscard]] float groundDetectionExtraDistance() const { return _groundDetectionExtraDistance; }
    void SetGroundDetectionExtraDistance(float distance) { _groundDetectionExtraDistance = distance; }
    [[nodiscard]] int collidableLayers() const { return _collidableLayers; }
    void SetCollidableLayers(int mask) { _collidableLayers = mask; }
    [[nodiscard]] bool interpolate() const { return _interpolate; }
    void SetInterpolate(bool on) { _interpolate = on; }
    [[nodiscard]] int maxMovementIterations() const { return _maxMovementIterations; }
    void SetMaxMovementIterations(int count) { _maxMovementIterations = count; }
    [[nodiscard]] int maxDecollisionIterations() const { return _maxDecollisionIterations; }
    void SetMaxDecollisionIterations(int count) { _maxDecollisionIterations = count; }
    // Ride the body under the capsule.
    [[nodiscard]] bool moveWithMovingBodies() const { return _moveWithMovingBodies; }
    void SetMoveWithMovingBodies(bool on) { _moveWithMovingBodies = on; }
    // Keep a moving body's velocity when stepping or jumping off it.
    [[nodiscard]] bool preserveMovingBodyMomentum() const { return _preserveMovingBodyMomentum; }
    void SetPreserveMovingBodyMomentum(bool on) { _preserveMovingBodyMomentum = on; }

    // Who decides rotation and velocity (the CharacterController). Not owned; null freezes the motor's own
    // velocity and rotation but it still rides, resolves overlaps and probes.
    void SetCallbacks(CharacterMotorCallbacks* callbacks) { _callbacks = callbacks; }

    // The velocity the motor moves with, without the moving body's motion.
    [[nodiscard]] Vector3 baseVelocity() const { return _baseVelocity; }
    void SetBaseVelocity(Vector3 velocity) { _baseVelocity = velocity; }
    // The last step's own displacement over the step time (the ride on a moving body not included).
    [[nodiscard]] Vector3 velocity() const { return _velocity; }

    [[nodiscard]] Vector3 characterUp() const { return _transientRotation * Vector3::Up(); }
    [[nodiscard]] Vector3 characterForward() const { return _transientRotation * Vector3::Forward(); }
    [[nodiscard]] Vector3 characterRight() const { return _transientRotation * Vector3::Right(); }
    // The simulated pose after the last step (the transform shows an interpolation of it).
    [[nodiscard]] Vector3 transientPosition() const { return _transientPosition; }
    [[nodiscard]] Quaternion transientRotation() const { return _transientRotation; }

    [[nodiscard]] const CharacterGroundingReport& groundingStatus() const { return _grounding; }
    [[nodiscard]] const CharacterGroundingReport& lastGroundingStatus() const { return _lastGrounding; }

    // The body the capsule stands on (any rigid body under stable ground), or null.
    [[nodiscard]] Rigidbody* movingBody() const;
    // Its velocity at the character over the last step.
    [[nodiscard]] Vector3 movingBodyVelocity() const { return _movingBodyVelocity; }
    // How much that body turned between the previous frame and this one (interpolated poses); identity
    // without a body. Updated every frame after the physics write-back.
    [[nodiscard]] Quaternion movingBodyRotationDelta() const { return _movingBodyRotationDelta; }

    [[nodiscard]] CapsuleCollider* capsule() const { return _capsule; }
    // The colliders on the character's object and its children; queries never hit these.
    [[nodiscard]] const std::vector<Collider*>& characterColliders() const { return _ownColliders; }

    // Teleport. With bypassInterpolation the transform jumps there now; otherwise the next frames ease from
    // the old pose. Drops the moving body (no momentum carried from it); baseVelocity is left as it is.
    void SetPositionAndRotation(Vector3 position, Quaternion rotation, bool bypassInterpolation = true);
    void SetPosition(Vector3 position, bool bypassInterpolation = true);
    void SetRotation(Quaternion rotation, bool bypassInterpolation = true);

    // Leave the ground: no probing or snapping for this long (a jump calls it).
    void ForceUnground(float seconds = 0.1f);
    [[nodiscard]] bool MustUnground() const { return _mustUngroundTime > 0.0f || _mustUngroundNow; }

    // Whether the capsule at its current size overlaps a collider it collides with (more than the skin).
    [[nodiscard]] bool HasOverlaps();

    [[nodiscard]] bool IsStableOnNormal(Vector3 normal) const;
    // direction turned into the surface's plane, keeping its heading relative to the character's up.
    [[nodiscard]] Vector3 GetDirectionTangentToSurface(Vector3 direction, Vector3 surfaceNormal) const;

    // One simulation step; FixedUpdate calls it with the fixed step.
    void Simulate(float deltaTime);
    // Places the transform between the last two steps; alpha 0 shows the pose before the last step.
    void Interpolate(float alpha);
    // Carries the simulated pose with the moving body by that body's motion in the physics step that just
    // ran (CharacterSystem, after each physics step), so rider and body stay in step.
    void RideMovingBody(float deltaTime);
    // Frame-end bookkeeping of the moving body's interpolated rotation (CharacterSystem).
    void TrackMovingBodyFrame();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    struct Hit {
        Vector3 point;
        Vector3 normal;
        float distance = 0.0f;
        Collider* collider = nullptr;
    };
    struct CapsuleShape {
        float radius = 0.5f;
        float halfSegment = 0.5f; // centre to each end sphere's centre
        Vector3 center;           // local offset of the capsule's middle
    };

    void RefreshColliders();
    [[nodiscard]] CapsuleShape Shape() const;
    void CapsuleEnds(Vector3 position, Quaternion rotation, Vector3& bottom, Vector3& top) const;
    [[nodiscard]] bool IsValidCollider(const Collider* collider) const;
    bool Sweep(Vector3 position, Quaternion rotation, Vector3 direction, float distance, Hit& closest);
    void ResolveOverlaps();
    void Teleport(Vector3 position, Quaternion rotation, bool bypassInterpolation);
    void WriteTransform(Vector3 position, Quaternion rotation);
    void MoveAndSlide(Vector3 displacement, float deltaTime);
    bool TryStepUp(Vector3& position, Vector3 direction, float distance, const Hit& obstruction);
    void ProbeGround(float deltaTime);
    void UpdateMovingBody(float deltaTime);
    [[nodiscard]] bool IsStepOrLedge(const Hit& hit, Vector3 position) const;

    float _maxStableSlopeAngle = 60.0f;
    float _maxStepHeight = 0.4f;
    bool _stepHandling = true;
    bool _groundSnapping = true;
    float _groundDetectionExtraDistance = 0.0f;
    int _collidableLayers = -1;
    bool _interpolate = true;
    int _maxMovementIterations = 5;
    int _maxDecollisionIterations = 3;
    bool _moveWithMovingBodies = true;
    bool _preserveMovingBodyMomentum = true;

    CharacterMotorCallbacks* _callbacks = nullptr;
    PhysicsWorld* _physics = nullptr;
    CapsuleCollider* _capsule = nullptr;
    std::vector<Collider*> _ownColliders;

    Vector3 _transientPosition;
    Quaternion _transientRotation;
    Vector3 _initialTickPosition;
    Quaternion _initialTickRotation;
    Vector3 _baseVelocity;
    Vector3 _velocity;
    CharacterGroundingReport _grounding;
    CharacterGroundingReport _lastGrounding;
    float _mustUngroundTime = 0.0f;
    bool _mustUngroundNow = false;

    // The moving body under the capsule and its simulated pose when the motor last looked.
    Ref<Rigidbody> _movingBody;
    Vector3 _movingBodyPosition;
    Quaternion _movingBodyRotation;
    Vector3 _movingBodyVelocity;
    // Its interpolated rotation last frame, for the frame's rotation change.
    Ref<Rigidbody> _frameBody;
    Quaternion _frameBodyRotation;
    Quaternion _movingBodyRotationDelta;

    // Query result buffers, allocated with the motor.
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;
    Vector3 _lastWrittenPosition;
    Quaternion _lastWrittenRotation;
    bool _wroteTransform = false;
};

} // namespace engine
