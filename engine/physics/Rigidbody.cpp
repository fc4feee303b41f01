/*
 * Keeps a body's settings and its btRigidBody, which exists from construction whether or not the
 * body is in a simulation. Settings that Bullet takes in place are applied directly, while changes
 * to mass, kinematic state or detection raise _rebuild or _readd and mark the world's structure
 * dirty. Pose calls go to the transform until _inBullet is set, and from then on to Bullet, whose
 * origin is the centre of mass. Pushes settle a pending rebuild first, then wake the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::AxialFromBullet;
using physics_detail::AxialToBullet;
using physics_detail::FromBullet;
using physics_detail::ToBullet;

namespace {
constexpr float kMinMass = 1e-7f;
} // namespace

Rigidbody::Rigidbody() {
    // The shared empty shape holds the place until the colliders are known, so _body is never null
    // and setters can use it before the body joins a world.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, physics_detail::SharedEmptyShape(),
                                                  btVector3(1, 1, 1));
    _body = std::make_unique<btRigidBody>(info);
    // Bullet keeps the address of a member here, so this object must not move while its
    // btRigidBody is in use.
    _body->setUserPointer(&_tag);
    _tag.body = this;
    _tag.dynamic = true;
}

Rigidbody::~Rigidbody() {
    // Removal has to happen here, before the members are destroyed, or the world would be left
    // with a pointer to a freed Bullet body.
    if (_world)
        _world->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject().world()).AddBody(*this); }

void Rigidbody::OnDisable() {
    if (_world)
        _world->RemoveBody(*this);
}

// Nothing is rebuilt yet: the flag waits for the world or for SettleForPush, so several changes
// can share one rebuild.
void Rigidbody::MarkRebuild() {
    _rebuild = true;
    if (_world)
        _world->MarkStructureDirty();
}

void Rigidbody::MarkReadd() {
    _readd = true;
    if (_world)
        _world->MarkStructureDirty();
}

void Rigidbody::SettleForPush() {
    // A body that is registered but not yet in Bullet counts as pending too. A lone _readd does
    // not, as it leaves mass and inertia alone.
    if (_world && (_rebuild || !_inBullet))
        _world->SettleBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every comparison, is clamped as well.
    if (!(mass >= kMinMass)) {
        LogWarning("Rigidbody on '" + Name() + "': mass must be above 0; clamped to 1e-7.");
        mass = kMinMass;
    }
    if (mass == _mass)
        return;
    _mass = mass;
    MarkRebuild();
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(0.0f, drag);
    // No real step length is negative, so -1 makes the next ApplyDamping convert again.
    _dampingStep = -1.0f;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = std::max(0.0f, angularDrag);
    _dampingStep = -1.0f;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplyMaterialProperties();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic == _isKinematic)
        return;
    // A game write of the transform made while kinematic is a jump, not a move: take it as one before the
    // switch, or the released body would keep the speed it was carried at before the jump. A write left by a
    // parent body's carry is a move and stays for the step, as before.
    const bool carriedThere = _carried && _carriedVersion == transform().ChangeVersion();
    if (!isKinematic && _inBullet && !carriedThere)
        _world->SyncBodyTransform(*this);
    _isKinematic = isKinematic;
    _tag.dynamic = !isKinematic;
    MarkRebuild(); // mass properties change, and a concave mesh changes shape with it
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
    if (interpolation == _interpolation)
        return;
    _interpolation = interpolation;
    // Both ends of the blend start at the latest pose, so the switch does not show motion from an
    // older step.
    _previousPosition = _currentPosition;
    _previousRotation = _currentRotation;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetectionMode = mode;
    ApplyMaterialProperties();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    ApplyMaterialProperties();
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detect == _detectCollisions)
        return;
    _detectCollisions = detect;
    _tag.detectCollisions = detect;
    MarkReadd();
}

void Rigidbody::SetSleepThreshold(float threshold) {
    _sleepThreshold = std::max(0.0f, threshold);
    ApplyMaterialProperties();
}

// Settings that Bullet takes without the body leaving the world.
void Rigidbody::ApplyMaterialProperties() {
    // A factor is 0 on a frozen axis and 1 on a free one. FreezePositionY alone gives (1, 0, 1),
    // which turns a velocity of (3, 5, 2) into (3, 0, 2).
    auto freeAxis = [&](RigidbodyConstraints flag) { return HasAny(_constraints, flag) ? 0.0f : 1.0f; };
    const btVector3 linear(freeAxis(RigidbodyConstraints::FreezePositionX),
                           freeAxis(RigidbodyConstraints::FreezePositionY),
                           freeAxis(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(freeAxis(RigidbodyConstraints::FreezeRotationX),
                            freeAxis(RigidbodyConstraints::FreezeRotationY),
                            freeAxis(RigidbodyConstraints::FreezeRotationZ));
    _body->setLinearFactor(linear);
    _body->setAngularFactor(angular);
    // Bullet keeps the velocity along a frozen axis; stop it there as the freeze promises.
    _body->setLinearVelocity(_body->getLinearVelocity() * linear);
    _body->setAngularVelocity(_body->getAngularVelocity() * angular);

    if (_useGravity) {
        _body->setFlags(_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Outside a world there is no gravity setting to read, so a fixed downward pull is used.
        _body->setGravity(_world ? ToBullet(_world->gravity()) : btVector3(0, -9.81f, 0));
    } else {
        // Without this flag Bullet would overwrite the zero below with the world's gravity when
        // the body is added.
        _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        _body->setGravity(btVector3(0, 0, 0));
    }

    // The threshold is kinetic energy per kilogram (v^2 / 2); Bullet compares speeds.
    const float speed = std::sqrt(2.0f * _sleepThreshold);
    // The default 0.005 gives sqrt(0.01) = 0.1, used for both metres and radians per second. A
    // threshold of 0 gives speed 0, and no speed is below that, so the body stays awake.
    _body->setSleepingThresholds(speed, speed);

    if (_collisionDetectionMode == CollisionDetectionMode::Discrete) {
        // Bullet reads a zero motion threshold as continuous detection switched off.
        _body->setCcdMotionThreshold(0.0f);
        _body->setCcdSweptSphereRadius(0.0f);
    } else {
        btVector3 lo, hi;
        // The sizes come from the current shape, so this must run again once the shape changes.
        _body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = (hi - lo) * 0.5f;
        // The floor keeps a flat shape's threshold above 0, which would turn continuous detection
        // off. A smallest half extent of 0.1 gives a threshold of 0.05 and a sphere radius of
        // 0.08, small enough to stay inside the shape's thickness.
        const float smallest = std::max(0.01f, std::min({extent.x(), extent.y(), extent.z()}));
        _body->setCcdMotionThreshold(smallest * 0.5f);
        _body->setCcdSweptSphereRadius(smallest * 0.8f);
    }
}

// Bullet damps by (1 - d)^dt per step; drag here slows by 1 / (1 + drag * dt), so convert for the step length.
void Rigidbody::ApplyDamping(float fixedDeltaTime) {
    // The conversion needs two pow calls, so it is repeated only after a change of step length or
    // drag.
    if (fixedDeltaTime == _dampingStep)
        return;
    _dampingStep = fixedDeltaTime;
    auto convert = [&](float drag) {
        if (drag <= 0.0f || fixedDeltaTime <= 0.0f)
            return 0.0f;
        // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. Drag 1 at a step of 0.02 gives d = 1 -
        // 1.02^-50, about 0.63, and 0.37^0.02 is about 0.98, the wanted 1 / 1.02.
        return std::clamp(1.0f - std::pow(1.0f + drag * fixedDeltaTime, -1.0f / fixedDeltaTime), 0.0f, 1.0f);
    };
    _body->setDamping(convert(_drag), convert(_angularDrag));
}

Vector3 Rigidbody::velocity() const { return FromBullet(_body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 velocity) {
    // The factor drops the part along frozen axes, which Bullet would otherwise keep.
    _body->setLinearVelocity(ToBullet(velocity) * _body->getLinearFactor());
    // Setting zero does not wake a sleeping body.
    if (velocity.SqrMagnitude() > 0.0f && _inBullet)
        _body->activate();
}

Vector3 Rigidbody::angularVelocity() const { return AxialFromBullet(_body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    _body->setAngularVelocity(AxialToBullet(angularVelocity) * _body->getAngularFactor());
    if (angularVelocity.SqrMagnitude() > 0.0f && _inBullet)
        _body->activate();
}

Vector3 Rigidbody::position() const {
    if (!_inBullet)
        return transform().position();
    const btTransform& t = _body->getWorldTransform();
    // Steps back from the centre of mass to the transform's origin. With a centre of (0, 1, 0), no
    // rotation and Bullet's origin at height 3, the position is at height 2.
    return FromBullet(t.getOrigin()) - FromBullet(t.getRotation()) * _centerOfMass;
}

Quaternion Rigidbody::rotation() const {
    if (!_inBullet)
        return transform().rotation();
    return FromBullet(_body->getWorldTransform().getRotation());
}

void Rigidbody::SimulatedPose(Vector3& position, Quaternion& rotation) const {
    if (!_inBullet) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    const btTransform& t = _body->getWorldTransform();
    // Rotation comes first because the position below needs it to turn the centre offset.
    rotation = FromBullet(t.getRotation());
    position = FromBullet(t.getOrigin()) - rotation * _centerOfMass;
}

void Rigidbody::SetPosition(Vector3 position) {
    if (!_inBullet) {
        transform().SetPosition(position);
        return;
    }
    _world->TeleportBody(*this, position, rotation());
}

void Rigidbody::SetRotation(Quaternion rotation) {
    if (!_inBullet) {
        transform().SetRotation(rotation);
        return;
    }
    // Passing the current position makes the body turn about its transform origin, not its centre
    // of mass.
    _world->TeleportBody(*this, position(), rotation.Normalized());
}

void Rigidbody::MovePosition(Vector3 position) {
    _movePosition = position;
    // Position and rotation have separate flags, so either can be requested without the other.
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _moveRotation = rotation.Normalized();
    _hasMoveRotation = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic)
        return;
    SettleForPush();
    const btVector3 f = ToBullet(force);
    switch (mode) {
    case ForceMode::Force: _body->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on mass 2
    // is a force of 6, and 6 / 2 = 3. VelocityChange does the same with an impulse.
    case ForceMode::Acceleration: _body->applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: _body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: _body->applyCentralImpulse(f * _mass); break;
    }
    if (_inBullet && force.SqrMagnitude() > 0.0f)
        _body->activate();
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (_isKinematic)
        return;
    SettleForPush();
    const btVector3 f = ToBullet(force);
    // Must follow SettleForPush, since a rebuild can shift the centre of mass the arm is measured
    // from.
    const btVector3 arm = ToBullet(position) - _body->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: _body->applyForce(f, arm); break;
    // Only the mass is cancelled here; the turning part still depends on the body's inertia,
    // unlike the mass-free modes of AddTorque.
    case ForceMode::Acceleration: _body->applyForce(f * _mass, arm); break;
    case ForceMode::Impulse: _body->applyImpulse(f, arm); break;
    case ForceMode::VelocityChange: _body->applyImpulse(f * _mass, arm); break;
    }
    if (_inBullet && force.SqrMagnitude() > 0.0f)
        _body->activate();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (_isKinematic)
        return;
    SettleForPush();
    const btVector3 t = AxialToBullet(torque);
    // The mass-free modes scale by the inertia, so every body turns alike.
    const btMatrix3x3& invInertia = _body->getInvInertiaTensorWorld();
    const bool invertible = std::abs(invInertia.determinant()) > 1e-12f;
    // Bullet multiplies a torque by the inverse inertia, so applying the inertia first leaves the
    // requested angular change. An axis with zero inverse inertia makes the matrix singular, and
    // then the torque goes in unscaled.
    const btVector3 scaled = invertible ? invInertia.inverse() * t : t;
    switch (mode) {
    case ForceMode::Force: _body->applyTorque(t); break;
    case ForceMode::Acceleration: _body->applyTorque(scaled); break;
    case ForceMode::Impulse: _body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: _body->applyTorqueImpulse(scaled); break;
    }
    if (_inBullet && torque.SqrMagnitude() > 0.0f)
        _body->activate();
}

void Rigidbody::Sleep() {
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced call is needed because setActivationState ignores a body in DISABLE_DEACTIVATION,
    // the state WakeUp gives kinematic bodies.
    _body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_isKinematic) {
        _body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        _body->forceActivationState(ACTIVE_TAG);
        // Clearing the idle time makes the body rest for Bullet's full delay again before it can
        // sleep.
        _body->setDeactivationTime(0.0f);
    }
}

bool Rigidbody::IsSleeping() const { return _body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::ResetInertiaTensor() { MarkRebuild(); }

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!_inBullet)
        return transform().TransformPoint(_centerOfMass);
    return FromBullet(_body->getCenterOfMassPosition());
}

Collider* Rigidbody::ColliderForShapePart(int childIndex) const {
    // Compound children follow the order of _colliders, so the child index is also the vector
    // index; an index out of range gives null. Without the compound the index does not name a
    // collider, so it is ignored and the first one is returned, or null when there are none.
    if (_compound && _body->getCollisionShape() == _compound.get())
        return childIndex >= 0 && childIndex < static_cast<int>(_colliders.size())
                   ? _colliders[static_cast<size_t>(childIndex)]
                   : nullptr;
    return _colliders.empty() ? nullptr : _colliders.front();
}

} // namespace engine
