// The joint half of PhysicsWorld: building Bullet constraints from ConfigurableJoints, breaking and projection.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>

namespace engine {

using physics_detail::ToBullet;

// Only registers the joint; the Bullet constraint is built by the next structure flush, once both
// bodies are in Bullet. A joint that already belongs to a world is left alone.
void PhysicsWorld::AddJoint(ConfigurableJoint& joint) {
    if (joint._world)
        return;
    joint._world = this;
    joint._index = static_cast<int>(_joints.size());
    joint._rebuild = true;
    _joints.push_back(&joint);
    _structureDirty = true;
}

// Drops the constraint as well, so neither Bullet nor the two bodies keep a pointer to a joint
// that may be about to die.
void PhysicsWorld::RemoveJoint(ConfigurableJoint& joint) {
    if (joint._world != this)
        return;
    DropConstraint(joint);
    SwapRemove(_joints, joint);
    joint._world = nullptr;
}

// Takes the constraint out of Bullet but leaves the joint registered and marked for rebuilding.
// That is how a joint survives its body leaving and re-entering Bullet. A caller that wants it
// gone for good must clear _rebuild afterwards.
void PhysicsWorld::DropConstraint(ConfigurableJoint& joint) {
    joint._rebuild = true;
    _structureDirty = true;
    if (!joint._constraint)
        return;
    // Bullet holds a raw pointer, so the constraint has to leave the world before it is freed.
    _bullet->world.removeConstraint(joint._constraint.get());
    joint._constraint.reset();
    // LeaveBullet drops joints until the body's list is empty, so this erase is what ends its
    // loop.
    for (Rigidbody* body : {joint._ownBody, joint._otherBody})
        if (body)
            std::erase(body->_joints, &joint);
    joint._ownBody = nullptr;
    joint._otherBody = nullptr;
}

// The early returns for a body that is not ready keep _rebuild set, so a later structure flush
// tries again.
void PhysicsWorld::BuildJoint(ConfigurableJoint& joint) {
    if (joint.IsDestroyed())
        return;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!own || own->_world != this || !own->_inBullet)
        return;
    Rigidbody* connected = joint.connectedBody();
    if (connected && (connected->_world != this || !connected->_inBullet))
        return; // waits until the connected body is in the world
    if (connected == own) {
        LogError("ConfigurableJoint on '" + joint.Name() + "': the connected body is the joint's own body.");
        // Clearing the flag here logs the error once rather than at every structure flush.
        joint._rebuild = false;
        return;
    }
    // A rebuild with the same connected body reuses the stored frames, so a displaced body does
    // not get a new rest pose.
    if (!joint._configured || joint._configuredWith.Get() != connected)
        joint.Configure(*own, connected);

    // Rest frames in each body's centre-of-mass frame. Bullet's first body is the connected one, so its angles
    // are the own body's turn relative to it.
    const btTransform inOwn = ToBullet(joint._ownFramePosition - own->_centerOfMass, joint._ownFrameRotation);
    if (connected) {
        const btTransform inConnected =
            ToBullet(joint._connectedFramePosition - connected->_centerOfMass, joint._connectedFrameRotation);
        joint._constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(*connected->_body, *own->_body, inConnected, inOwn);
    } else {
        // With no connected body, Bullet joins the own body to a fixed one.
        joint._constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*own->_body, inOwn);
        // The constructor derives the fixed side's frame from the body's present pose. It is
        // replaced by the stored one, which is in world space here.
        joint._constraint->setFrames(ToBullet(joint._connectedFramePosition, joint._connectedFrameRotation), inOwn);
    }
    joint._ownBody = own;
    joint._otherBody = connected;
    own->_joints.push_back(&joint);
    if (connected)
        connected->_joints.push_back(&joint);
    joint.ApplyLimits();
    // Bullet's second argument disables collisions between the linked bodies, hence the negation.
    _bullet->world.addConstraint(joint._constraint.get(), !joint._enableCollision);
    joint._rebuild = false;
}

// Runs right after the simulation and before RecordStepPoses, so projected poses are the ones
// recorded and shown.
void PhysicsWorld::AfterStepJoints() {
    for (size_t i = 0; i < _joints.size(); ++i) {
        ConfigurableJoint& joint = *_joints[i];
        if (!joint._constraint)
            continue;
        // Bullet disables a constraint once its impulse passes the breaking threshold.
        if (!joint._constraint->isEnabled()) {
            // Broken: it goes, as a broken joint does; its disable call comes at the end of the step.
            DropConstraint(joint);
            // DropConstraint has just set this; left on, the next flush could build the broken
            // joint again.
            joint._rebuild = false;
            joint.gameObject().world().Destroy(&joint);
            continue;
        }
        if (joint._projectionMode == JointProjectionMode::PositionAndRotation)
            ProjectJoint(joint);
    }
}

// Bullet has no projection: after the step, pull the own body back to within the allowed distance and angle
// of where the joint wants it. Kinematic bodies are never moved.
void PhysicsWorld::ProjectJoint(ConfigurableJoint& joint) {
    Rigidbody& own = *joint._ownBody;
    if (own._isKinematic)
        return;
    const Rigidbody* other = joint._otherBody;
    // The step's poses as RecordStepPoses read them from Bullet (kept current below when this moves a body).
    Vector3 position = own._currentPosition;
    Quaternion rotation = own._currentRotation;
    const Vector3 ownAnchor = position + rotation * joint._ownFramePosition;
    const Vector3 target = other ? other->_currentPosition + other->_currentRotation * joint._connectedFramePosition
                                 : joint._connectedFramePosition;
    const Vector3 gap = target - ownAnchor;
    const bool angularLocked = joint._angularXMotion == ConfigurableJointMotion::Locked &&
                               joint._angularYMotion == ConfigurableJointMotion::Locked &&
                               joint._angularZMotion == ConfigurableJointMotion::Locked;
    // What the limits leave of the gap is never longer than the gap: a joint that holds well within its
    // projection distance and whose turn is not locked has nothing to correct (the margin covers rounding).
    const float inside = joint._projectionDistance * joint._projectionDistance * 0.99f;
    if (!angularLocked && gap.SqrMagnitude() < inside)
        return;
    const Quaternion frame = other ? (other->_currentRotation * joint._connectedFrameRotation).Normalized()
                                   : joint._connectedFrameRotation;

    // The error in the joint's frame, less what the limits allow.
    const Vector3 error = Quaternion::Inverse(frame) * gap;
    const float linear = std::abs(joint._linearLimit.limit);
    auto excess = [&](float value, ConfigurableJointMotion motion) {
        switch (motion) {
        case ConfigurableJointMotion::Free: return 0.0f;
        case ConfigurableJointMotion::Locked: return value;
        case ConfigurableJointMotion::Limited: return value - std::clamp(value, -linear, linear);
        }
        return 0.0f;
    };
    const Vector3 beyond(excess(error.x, joint._xMotion), excess(error.y, joint._yMotion),
                         excess(error.z, joint._zMotion));
    const float distance = beyond.Magnitude();
    bool moved = false;
    if (distance > joint._projectionDistance && distance > 0.0f) {
        position += frame * (beyond * ((distance - joint._projectionDistance) / distance));
        moved = true;
    }

    if (angularLocked) {
        const Quaternion current = (rotation * joint._ownFrameRotation).Normalized();
        const float angle = Quaternion::Angle(current, frame);
        if (angle > joint._projectionAngle) {
            const Quaternion fix = frame * Quaternion::Inverse(current);
            const Quaternion part = Quaternion::Slerp(Quaternion::Identity(), fix, (angle - joint._projectionAngle) / angle);
            rotation = (part * rotation).Normalized();
            moved = true;
        }
    }
    if (!moved)
        return;
    btRigidBody& rb = *own._body;
    const btTransform pose = ToBullet(position + rotation * own._centerOfMass, rotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    _bullet->world.updateSingleAabb(&rb);
    own.SimulatedPose(own._currentPosition, own._currentRotation);
}

} // namespace engine
