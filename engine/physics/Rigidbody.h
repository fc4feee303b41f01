#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsTag.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

template <typename T>
class FieldRegistry;

class Collider;
class ConfigurableJoint;
class PhysicsWorld;
namespace physics_detail {
class QueryFilter;
}

// A simulated body. Colliders on its object and on descendants without a body of their own make up its shape.
// Its pose is the transform's pose; the physics world writes it back after each step (or, with interpolation,
// each frame) and takes transform changes made by game code before the next step or at Physics::SyncTransforms.
// Main thread only.
class Rigidbody final : public Component {
public:
    // Designer data keys (see PhysicsDesignerData.cpp).
    static void RegisterFields(FieldRegistry<Rigidbody>& r);

    Rigidbody();
    ~Rigidbody() override;

    [[nodiscard]] float mass() const { return _mass; }
    void SetMass(float mass);
    [[nodiscard]] float drag() const { return _drag; }
    void SetDrag(float drag);
    [[nodiscard]] float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    [[nodiscard]] bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    [[nodiscard]] bool isKinematic() const { return _isKinematic; }
    // A switch ends the body's contacts with static colliders and (re)starts the others from the next step.
    void SetIsKinematic(bool isKinematic);
    [[nodiscard]] RigidbodyInterpolation interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    [[nodiscard]] CollisionDetectionMode collisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    [[nodiscard]] RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Off: the body takes part in no contact and no trigger; its current contacts end at the next step.
    [[nodiscard]] bool detectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    // Mass-normalised kinetic energy below which the body may fall asleep; 0 keeps it awake.
    [[nodiscard]] float sleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about world axes.
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);

    // The body's pose in the simulation (may be ahead of an interpolated transform).
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    // Teleport: the body and its transform move at once; velocities are kept.
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    // Moves the body to the pose during the next step: a kinematic body sweeps there and pushes what it meets;
    // a dynamic one is placed there. The last call before the step wins.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Ignored for kinematic bodies; wakes the body. Impulse and VelocityChange change the velocity at once;
    // Force and Acceleration act over the next step. A kinematic or mass switch made earlier in the frame is
    // already in effect: the push meets the body as the next step simulates it.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;
    // Recomputes the centre of mass and inertia from the colliders, as when the body was built.
    void ResetInertiaTensor();

    // Centre of mass in world space.
    [[nodiscard]] Vector3 worldCenterOfMass() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class ConfigurableJoint;
    friend class Collider;
    friend class physics_detail::QueryFilter;

    [[nodiscard]] bool InWorld() const { return _world != nullptr; }
    [[nodiscard]] bool IsDynamic() const { return !_isKinematic; }
    // The collider behind a child index of the body's shape.
    [[nodiscard]] Collider* ColliderForShapePart(int childIndex) const;
    // position() and rotation() together, from one read of Bullet's rotation (each of them reads it).
    void SimulatedPose(Vector3& position, Quaternion& rotation) const;
    void ApplyMaterialProperties();
    void ApplyDamping(float fixedDeltaTime);
    void MarkRebuild();
    void MarkReadd();
    // Puts a pending rebuild (kinematic switch, mass, colliders, a body new this frame) in place now, so a push
    // meets Bullet's mass and inertia for the next step rather than the old ones. Costs one body rebuild per
    // switch, nothing when none is pending.
    void SettleForPush();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _sleepThreshold = 0.005f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _detectCollisions = true;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    // Run-time state owned by the physics world while the body is registered.
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    physics_detail::PhysicsTag _tag;
    PhysicsWorld* _world = nullptr;
    std::vector<Collider*> _colliders;        // solid colliders making up the shape, in child order
    std::vector<ConfigurableJoint*> _joints;  // joints on this body or connected to it
    Vector3 _centerOfMass;                    // in the body's frame (transform pose without scale)
    Vector3 _inertia = Vector3::One();
    int _index = -1;                          // in the world's body list
    int _depth = 0;                           // transform depth, for parent-first write-back
    uint32_t _syncedVersion = 0;              // transform version the simulation last agreed with
    // Transform version left by a parent body's write-back that moved this kinematic body's transform; the
    // next step carries it along with that parent as a kinematic move (so it has the carrying speed) rather
    // than teleporting it.
    uint32_t _carriedVersion = 0;
    bool _carried = false;
    float _dampingStep = -1.0f;               // fixed step the Bullet damping values were made for
    bool _rebuild = true;                     // shape, mass or collider set changed
    bool _readd = true;                       // kinematic, detection or layer changed: re-enter the world
    bool _inBullet = false;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    bool _movedThisStep = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    // Velocities and centre of mass just before the solver ran, in Bullet axes (see BulletConvert.h).
    Vector3 _preLinear, _preAngular, _preCenter;
    Vector3 _displayedPosition;
    Quaternion _displayedRotation;
    // Transform poses at the last two steps, for interpolation, and the pose last written to the transform.
    Vector3 _previousPosition, _currentPosition;
    Quaternion _previousRotation, _currentRotation;
};

} // namespace engine
