#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <vector>

namespace Tumblewick {

// The game's follow camera: orbits a smoothed follow point by yaw and pitch from look input and pulls in
// when geometry is between the point and the camera. Starts in first-person view (distance easing to 0).
// Stepped by MoveLookController after all per-frame work; the ragdoll actor moves its follow target between
// the character and the loose ragdoll. Main thread only; a step allocates nothing.
class ExampleCharacterCamera : public engine::Component {
public:
    static constexpr int MaxObstructions = 32;

    engine::Vector2 FollowPointFraming{0.0f, 0.0f};
    float FollowingSharpness = 10000.0f;
    float DefaultDistance = 6.0f;
    float MinDistance = 0.0f;
    float MaxDistance = 10.0f;
    float DistanceMovementSpeed = 5.0f;
    float DistanceMovementSharpness = 10.0f;
    bool InvertX = false;
    bool InvertY = false;
    float DefaultVerticalAngle = 20.0f;
    float MinVerticalAngle = -90.0f;
    float MaxVerticalAngle = 90.0f;
    // Degrees per unit of look input.
    float RotationSpeed = 1.0f;
    float RotationSharpness = 10000.0f;
    bool RotateWithMovingPlatform = false;
    float ObstructionCheckRadius = 0.2f;
    engine::LayerMask ObstructionLayers{-1};
    float ObstructionSharpness = 10000.0f;
    // Never pull the camera in (the character's own colliders).
    std::vector<engine::Ref<engine::Collider>> IgnoredColliders;

    // Direction of the yaw; perpendicular to the follow target's up after each step.
    engine::Vector3 PlanarDirection = engine::Vector3::Forward();
    // The distance the camera moves toward.
    float TargetDistance = 0.0f;

    [[nodiscard]] engine::Transform* CameraTransform() const { return _transform.Get(); }
    [[nodiscard]] engine::Transform* FollowTransform() const { return _followTransform.Get(); }
    [[nodiscard]] float CurrentDistance() const { return _currentDistance; }
    [[nodiscard]] bool DistanceIsObstructed() const { return _distanceIsObstructed; }
    [[nodiscard]] float TargetVerticalAngle() const { return _targetVerticalAngle; }

    // Follows t from now on: the follow point jumps to it and the yaw takes its forward direction.
    void SetFollowTransform(engine::Transform* t);
    // One camera step; does nothing without a follow target. rotationInput.z is ignored.
    void UpdateWithInput(float deltaTime, float zoomInput, engine::Vector3 rotationInput);

    void Awake() override;

    static void RegisterFields(engine::FieldRegistry<ExampleCharacterCamera>& r) {
        r.Field("FollowPointFraming", &ExampleCharacterCamera::FollowPointFraming)
            .Field("FollowingSharpness", &ExampleCharacterCamera::FollowingSharpness)
            .Field("_firstPersonView", &ExampleCharacterCamera::_firstPersonView)
            .Field("DefaultDistance", &ExampleCharacterCamera::DefaultDistance)
            .Field("MinDistance", &ExampleCharacterCamera::MinDistance)
            .Field("MaxDistance", &ExampleCharacterCamera::MaxDistance)
            .Field("DistanceMovementSpeed", &ExampleCharacterCamera::DistanceMovementSpeed)
            .Field("DistanceMovementSharpness", &ExampleCharacterCamera::DistanceMovementSharpness)
            .Field("InvertX", &ExampleCharacterCamera::InvertX)
            .Field("InvertY", &ExampleCharacterCamera::InvertY)
            .Field("DefaultVerticalAngle", &ExampleCharacterCamera::DefaultVerticalAngle)
            .Field("MinVerticalAngle", &ExampleCharacterCamera::MinVerticalAngle)
            .Field("MaxVerticalAngle", &ExampleCharacterCamera::MaxVerticalAngle)
            .Field("RotationSpeed", &ExampleCharacterCamera::RotationSpeed)
            .Field("RotationSharpness", &ExampleCharacterCamera::RotationSharpness)
            .Field("RotateWithMovingPlatform", &ExampleCharacterCamera::RotateWithMovingPlatform)
            .Field("ObstructionCheckRadius", &ExampleCharacterCamera::ObstructionCheckRadius)
            .Field("ObstructionLayers", &ExampleCharacterCamera::ObstructionLayers)
            .Field("ObstructionSharpness", &ExampleCharacterCamera::ObstructionSharpness)
            .Field("IgnoredColliders", &ExampleCharacterCamera::IgnoredColliders);
    }

    bool _firstPersonView = true;

private:
    [[nodiscard]] bool IsIgnored(const engine::Collider* collider) const;

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _followTransform;
    float _currentDistance = 0.0f;
    bool _distanceIsObstructed = false;
    float _targetVerticalAngle = 0.0f;
    engine::Vector3 _currentFollowPosition;
    std::array<engine::RaycastHit, MaxObstructions> _obstructions{};
    int _obstructionCount = 0;
};

} // namespace Tumblewick
