/*
 * Turns a joint's settings into rest frames and into the limits of a Bullet six-axis constraint.
 * Setters that move the frames clear _configured and have the world drop the constraint, so the
 * next Configure takes the bodies' current poses as the rest pose. Limit, motion and break force
 * changes keep the constraint and go straight into it through ApplyLimits, which does nothing
 * until one exists.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bullet's middle rotation axis cannot reach 90 degrees.
constexpr float kMaxAngularY = 89.0f;
constexpr float kMaxAngularZ = 179.0f;
constexpr float kLimitErp = 0.8f;

// A zero scale component yields 0 rather than an infinity: (2, 3, 4) by (2, 0, 1) gives (1, 0, 4).
Vector3 DivideSafe(Vector3 v, Vector3 by) {
    return {by.x != 0 ? v.x / by.x : 0.0f, by.y != 0 ? v.y / by.y : 0.0f, by.z != 0 ? v.z / by.z : 0.0f};
}

} // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    if (_world)
        _world->RemoveJoint(*this);
}

void ConfigurableJoint::OnEnable() { PhysicsWorld::Of(gameObject().world()).AddJoint(*this); }

void ConfigurableJoint::OnDisable() {
    if (_world)
        _world->RemoveJoint(*this);
}

// Leaves _configured alone, so a rebuild by itself keeps the rest frames.
void ConfigurableJoint::MarkRebuild() {
    _rebuild = true;
    if (_world)
        _world->DropConstraint(*this);
}

void ConfigurableJoint::MarkReconfigure() {
    _configured = false;
    MarkRebuild();
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    MarkReconfigure();
}

void ConfigurableJoint::SetAnchor(Vector3 anchor) {
    _anchor = anchor;
    MarkReconfigure();
}

void ConfigurableJoint::SetConnectedAnchor(Vector3 anchor) {
    _connectedAnchor = anchor;
    // With auto-configuration on, Configure overwrites this anchor, so a new value changes nothing
    // worth a rebuild.
    if (!_autoConfigureConnectedAnchor)
        MarkReconfigure();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    _autoConfigureConnectedAnchor = automatic;
    MarkReconfigure();
}

void ConfigurableJoint::SetAxis(Vector3 axis) {
    _axis = axis;
    MarkReconfigure();
}

void ConfigurableJoint::SetSecondaryAxis(Vector3 axis) {
    _secondaryAxis = axis;
    MarkReconfigure();
}

void ConfigurableJoint::LimitsChanged() {
    ApplyLimits();
    // A sleeping body would not react to the new limits until something else woke it.
    for (Rigidbody* body : {_ownBody, _otherBody})
        if (body && !body->isKinematic())
            body->WakeUp();
}

void ConfigurableJoint::SetBreakForce(float force) {
    // Written so that NaN becomes 0 along with negative values.
    _breakForce = force > 0.0f ? force : 0.0f;
    LimitsChanged();
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    if (enable == _enableCollision)
        return;
    _enableCollision = enable;
    MarkRebuild();
}

void ConfigurableJoint::Configure(Rigidbody& own, Rigidbody* connected) {
    Vector3 x = _axis.Normalized();
    // Takes out the part of secondaryAxis that lies along x, leaving a right angle: x (1, 0, 0)
    // with (1, 1, 0) gives (0, 1, 0). Parallel axes leave zero, which the check below catches.
    Vector3 y = _secondaryAxis - x * Vector3::Dot(x, _secondaryAxis);
    y = y.Normalized();
    if (x.SqrMagnitude() == 0.0f || y.SqrMagnitude() == 0.0f) {
        LogError("ConfigurableJoint on '" + Name() +
                 "': axis and secondaryAxis must be non-zero and not parallel; using the object's own axes.");
        x = Vector3::Right();
        y = Vector3::Up();
    }
    _ownFrameRotation = Quaternion::FromBasis(x, y, Vector3::Cross(x, y));
    // The body's frame carries no scale, so it goes into the offset: an anchor of 0.5 at scale 2
    // sits 1 from the body's position.
    _ownFramePosition = Vector3::Scale(own.transform().lossyScale(), _anchor);

    const Quaternion ownRotation = own.rotation();
    // The joint's pose in the world, from which the other side's frame is derived so that both
    // rotations agree at rest.
    const Vector3 worldPosition = own.position() + ownRotation * _ownFramePosition;
    const Quaternion worldRotation = (ownRotation * _ownFrameRotation).Normalized();
    if (connected) {
        const Quaternion toConnected = Quaternion::Inverse(connected->rotation());
        const Vector3 scale = connected->transform().lossyScale();
        if (_autoConfigureConnectedAnchor) {
            _connectedFramePosition = toConnected * (worldPosition - connected->position());
            // Scale is divided out again so that connectedAnchor() reads in the connected body's
            // local space.
            _connectedAnchor = DivideSafe(_connectedFramePosition, scale);
        } else {
            _connectedFramePosition = Vector3::Scale(scale, _connectedAnchor);
        }
        _connectedFrameRotation = (toConnected * worldRotation).Normalized();
    } else {
        if (_autoConfigureConnectedAnchor)
            _connectedAnchor = worldPosition;
        // Without a connected body the second frame is in world space, so neither scale nor
        // rotation applies to the anchor.
        _connectedFramePosition = _connectedAnchor;
        _connectedFrameRotation = worldRotation;
    }
    _configured = true;
    _configuredWith = connected;
}

// Bullet measures the frames in mirrored axes (see BulletConvert.h), where a turn changes sense, and it measures
// the connected body against the own one, which changes it back: the X range goes over as it is. Y and Z ranges
// are symmetric.
void ConfigurableJoint::ApplyLimits() {
    if (!_constraint)
        return;
    btGeneric6DofSpring2Constraint& c = *_constraint;
    auto range = [&](int axis, ConfigurableJointMotion motion, float lo, float hi) {
        switch (motion) {
        // Bullet treats a lower limit above the upper one as no limit, and equal limits as a
        // locked axis.
        case ConfigurableJointMotion::Free: c.setLimit(axis, 1.0f, -1.0f); break;
        case ConfigurableJointMotion::Locked: c.setLimit(axis, 0.0f, 0.0f); break;
        // Sorted because reversed limits would free the axis: low 40 and high -20 become -20 to
        // 40.
        case ConfigurableJointMotion::Limited: c.setLimit(axis, std::min(lo, hi), std::max(lo, hi)); break;
        }
    };
    const float linear = std::abs(_linearLimit.limit);
    range(0, _xMotion, -linear, linear);
    range(1, _yMotion, -linear, linear);
    range(2, _zMotion, -linear, linear);
    range(3, _angularXMotion, _lowAngularXLimit.limit * Mathf::Deg2Rad, _highAngularXLimit.limit * Mathf::Deg2Rad);
    // The sign is ignored and the cap applied in degrees before conversion: -120 on Y swings 89
    // either way.
    const float ySwing = std::min(std::abs(_angularYLimit.limit), kMaxAngularY) * Mathf::Deg2Rad;
    const float zSwing = std::min(std::abs(_angularZLimit.limit), kMaxAngularZ) * Mathf::Deg2Rad;
    range(4, _angularYMotion, -ySwing, ySwing);
    range(5, _angularZMotion, -zSwing, zSwing);

    // Limits pull back harder than Bullet's default, so a tumbling ragdoll's joints do not visibly stretch.
    for (int axis = 0; axis < 6; ++axis)
        c.setParam(BT_CONSTRAINT_STOP_ERP, kLimitErp, axis);
    // Bullet compares impulses per step, not forces: 500 N at a step of 0.02 s breaks at 10 N·s.
    // The step length is read here, so a later change of it counts only once the limits are
    // applied again.
    const float dt = gameObject().world().TimeData().fixedDeltaTime;
    c.setBreakingImpulseThreshold(std::isinf(_breakForce) ? SIMD_INFINITY : _breakForce * dt);
}

} // namespace engine
