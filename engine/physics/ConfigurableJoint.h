#pragma once

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ConfigurableJointMotion.h"
#include "engine/physics/JointProjectionMode.h"
#include "engine/physics/SoftJointLimit.h"

#include <limits>
#include <memory>

class btGeneric6DofSpring2Constraint;

namespace engine {

template <typename T>
class FieldRegistry;

class PhysicsWorld;
class Rigidbody;

// Joins the Rigidbody on its object to connectedBody (or to the world when there is none) with each of six
// axes locked, limited or free. The joint's frame sits at anchor, its X along axis and Y along secondaryAxis
// (in the object's local space); the pose the bodies have when the joint is configured is its rest pose.
// Angles are in degrees. A joint that breaks destroys itself. Main thread only.
class ConfigurableJoint final : public Component {
public:
    // Designer data keys (see PhysicsDesignerData.cpp).
    static void RegisterFields(FieldRegistry<ConfigurableJoint>& r);

    ConfigurableJoint();
    ~ConfigurableJoint() override;

    [[nodiscard]] Rigidbody* connectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    [[nodiscard]] Vector3 anchor() const { return _anchor; }
    void SetAnchor(Vector3 anchor);
    // In the connected body's local space (world space without one). Filled in when auto-configured.
    [[nodiscard]] Vector3 connectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector3 anchor);
    [[nodiscard]] bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    [[nodiscard]] Vector3 axis() const { return _axis; }
    void SetAxis(Vector3 axis);
    [[nodiscard]] Vector3 secondaryAxis() const { return _secondaryAxis; }
    void SetSecondaryAxis(Vector3 axis);

    [[nodiscard]] ConfigurableJointMotion xMotion() const { return _xMotion; }
    void SetXMotion(ConfigurableJointMotion motion) {
        _xMotion = motion;
        LimitsChanged();
    }
    [[nodiscard]] ConfigurableJointMotion yMotion() const { return _yMotion; }
    void SetYMotion(ConfigurableJointMotion motion) {
        _yMotion = motion;
        LimitsChanged();
    }
    [[nodiscard]] ConfigurableJointMotion zMotion() const { return _zMotion; }
    void SetZMotion(ConfigurableJointMotion motion) {
        _zMotion = motion;
        LimitsChanged();
    }
    [[nodiscard]] ConfigurableJointMotion angularXMotion() const { return _angularXMotion; }
    void SetAngularXMotion(ConfigurableJointMotion motion) {
        _angularXMotion = motion;
        LimitsChanged();
    }
    [[nodiscard]] ConfigurableJointMotion angularYMotion() const { return _angularYMotion; }
    void SetAngularYMotion(ConfigurableJointMotion motion) {
        _angularYMotion = motion;
        LimitsChanged();
    }
    [[nodiscard]] ConfigurableJointMotion angularZMotion() const { return _angularZMotion; }
    void SetAngularZMotion(ConfigurableJointMotion motion) {
        _angularZMotion = motion;
        LimitsChanged();
    }

    // Distance from the rest position allowed along each limited linear axis.
    [[nodiscard]] SoftJointLimit linearLimit() const { return _linearLimit; }
    void SetLinearLimit(SoftJointLimit limit) {
        _linearLimit = limit;
        LimitsChanged();
    }
    [[nodiscard]] SoftJointLimit lowAngularXLimit() const { return _lowAngularXLimit; }
    void SetLowAngularXLimit(SoftJointLimit limit) {
        _lowAngularXLimit = limit;
        LimitsChanged();
    }
    [[nodiscard]] SoftJointLimit highAngularXLimit() const { return _highAngularXLimit; }
    void SetHighAngularXLimit(SoftJointLimit limit) {
        _highAngularXLimit = limit;
        LimitsChanged();
    }
    // Symmetric; Y is held below 90 degrees.
    [[nodiscard]] SoftJointLimit angularYLimit() const { return _angularYLimit; }
    void SetAngularYLimit(SoftJointLimit limit) {
        _angularYLimit = limit;
        LimitsChanged();
    }
    [[nodiscard]] SoftJointLimit angularZLimit() const { return _angularZLimit; }
    void SetAngularZLimit(SoftJointLimit limit) {
        _angularZLimit = limit;
        LimitsChanged();
    }

    [[nodiscard]] JointProjectionMode projectionMode() const { return _projectionMode; }
    void SetProjectionMode(JointProjectionMode mode) { _projectionMode = mode; }
    [[nodiscard]] float projectionDistance() const { return _projectionDistance; }
    void SetProjectionDistance(float distance) { _projectionDistance = distance < 0.0f ? 0.0f : distance; }
    [[nodiscard]] float projectionAngle() const { return _projectionAngle; }
    void SetProjectionAngle(float degrees) { _projectionAngle = degrees < 0.0f ? 0.0f : degrees; }

    // Newtons; infinite never breaks.
    [[nodiscard]] float breakForce() const { return _breakForce; }
    void SetBreakForce(float force);
    // Whether the two joined bodies collide with each other.
    [[nodiscard]] bool enableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Rest frames from the bodies' current poses; called on first build and when the geometry changes.
    void Configure(Rigidbody& own, Rigidbody* connected);
    void ApplyLimits();
    // Limits apply at once and wake the joined bodies.
    void LimitsChanged();
    void MarkReconfigure();
    void MarkRebuild();

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    Vector3 _axis = Vector3::Right();
    Vector3 _secondaryAxis = Vector3::Up();
    ConfigurableJointMotion _xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit _linearLimit;
    SoftJointLimit _lowAngularXLimit;
    SoftJointLimit _highAngularXLimit;
    SoftJointLimit _angularYLimit;
    SoftJointLimit _angularZLimit;
    JointProjectionMode _projectionMode = JointProjectionMode::None;
    float _projectionDistance = 0.1f;
    float _projectionAngle = 180.0f;
    float _breakForce = std::numeric_limits<float>::infinity();
    bool _enableCollision = false;

    // Run-time state owned by the physics world while the joint is registered.
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> _constraint;
    Rigidbody* _ownBody = nullptr;       // bodies the Bullet constraint joins, while it exists
    Rigidbody* _otherBody = nullptr;
    int _index = -1;                     // in the world's joint list
    bool _configured = false;
    bool _rebuild = true;
    // Rest frames: in the own body's frame, and in the connected body's frame (world when none).
    Vector3 _ownFramePosition, _connectedFramePosition;
    Quaternion _ownFrameRotation, _connectedFrameRotation;
    Ref<Rigidbody> _configuredWith;
};

} // namespace engine
