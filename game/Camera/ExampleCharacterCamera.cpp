/*
 * Moves a camera around a followed transform, one step per UpdateWithInput call. A step turns look
 * input into a rotation first, then settles the wanted distance, then the smoothed follow point,
 * and last sweeps backwards along the new rotation to find how far the camera may sit. Each stage
 * uses the results of the one before, so their order matters. The obstruction flag and current
 * distance carry over to the next step, where they decide how zoom input is applied.
 */
#include "game/Camera/ExampleCharacterCamera.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <span>

namespace Tumblewick {
namespace {

// Exponential smoothing factor for one step of dt at sharpness k.
float Smoothing(float sharpness, float dt) { return engine::Mathf::Clamp01(1.0f - std::exp(-sharpness * dt)); }

} // namespace

// Has to run before SetFollowTransform: it resets PlanarDirection to world forward, which would
// overwrite a yaw taken from a target. Until it has run, _transform is empty and UpdateWithInput
// returns early.
void ExampleCharacterCamera::Awake() {
    _transform = &transform();
    _currentDistance = DefaultDistance;
    TargetDistance = DefaultDistance;
    // Looking down at the designer's angle from the start: a level look-back line runs into any slope rising
    // behind the character, and the obstruction pull-in then brings the camera up against the puppet.
    _targetVerticalAngle = engine::Mathf::Clamp(DefaultVerticalAngle, MinVerticalAngle, MaxVerticalAngle);
    PlanarDirection = engine::Vector3::Forward();
    // The current distance stays at the default, so a first-person camera closes in over its first frames.
    TargetDistance = _firstPersonView ? 0.0f : DefaultDistance;
}

// The reference is stored before the check, so passing null clears the target and halts the camera
// where it stands, with the old yaw and follow point kept.
void ExampleCharacterCamera::SetFollowTransform(engine::Transform* t) {
    _followTransform = t;
    if (!engine::IsAlive(t))
        return;
    PlanarDirection = t->forward();
    _currentFollowPosition = t->position();
}

bool ExampleCharacterCamera::IsIgnored(const engine::Collider* collider) const {
    for (const engine::Ref<engine::Collider>& ignored : IgnoredColliders)
        if (ignored.Get() == collider)
            return true;
    return false;
}

void ExampleCharacterCamera::UpdateWithInput(float deltaTime, float zoomInput, engine::Vector3 rotationInput) {
    engine::Transform* follow = _followTransform.Get();
    engine::Transform* self = _transform.Get();
    if (!follow || !self)
        return;

    if (InvertX)
        rotationInput.x = -rotationInput.x;
    if (InvertY)
        rotationInput.y = -rotationInput.y;

    const engine::Vector3 up = follow->up();
    const engine::Quaternion yaw = engine::Quaternion::Euler(up * (rotationInput.x * RotationSpeed));
    PlanarDirection = yaw * PlanarDirection;
    // The double cross product removes the part of the direction that lies along up. This keeps
    // the yaw level when the target's up axis tilts between steps; without it the pitch below
    // would be added to a direction that is already inclined.
    PlanarDirection = engine::Vector3::Cross(up, engine::Vector3::Cross(PlanarDirection, up));
    const engine::Quaternion planarRotation = engine::Quaternion::LookRotation(PlanarDirection, up);

    // Positive y input lowers the angle and so raises the view, since positive angles look down.
    // The clamp acts on the stored angle, so input beyond a limit does not pile up and have to be
    // undone.
    _targetVerticalAngle -= rotationInput.y * RotationSpeed;
    _targetVerticalAngle = engine::Mathf::Clamp(_targetVerticalAngle, MinVerticalAngle, MaxVerticalAngle);
    const engine::Quaternion verticalRotation = engine::Quaternion::Euler(_targetVerticalAngle, 0.0f, 0.0f);

    const engine::Quaternion targetRotation = engine::Quaternion::Slerp(
        self->rotation(), planarRotation * verticalRotation, Smoothing(RotationSharpness, deltaTime));
    self->SetRotation(targetRotation);

    // Zooming while obstructed starts from where the camera really is, using the flag from the
    // previous step. With a target of 6, a current distance of 2 and zoom input 0.1 at speed 5,
    // the new target is 2.5 instead of 6.5, so the input takes effect from the visible position.
    if (_distanceIsObstructed && std::fabs(zoomInput) > 0.0f)
        TargetDistance = _currentDistance;
    TargetDistance += zoomInput * DistanceMovementSpeed;
    TargetDistance = engine::Mathf::Clamp(TargetDistance, MinDistance, MaxDistance);

    _currentFollowPosition = engine::Vector3::Lerp(_currentFollowPosition, follow->position(),
                                                   Smoothing(FollowingSharpness, deltaTime));

    // A sphere swept backwards from the follow point; a collider the sphere starts inside reports distance 0
    // and does not count.
    const engine::Vector3 back = -(targetRotation * engine::Vector3::Forward());
    _obstructionCount = 0;
    float closest = engine::Mathf::Infinity;
    bool obstructed = false;
    // At target distance 0 there is nothing behind the follow point to check, so the sweep is
    // skipped and the step counts as unobstructed.
    if (TargetDistance > 0.0f) {
        _obstructionCount = engine::PhysicsWorld::Of(engine::World::Current())
                                .CapsuleCastNonAlloc(_currentFollowPosition, _currentFollowPosition,
                                                     ObstructionCheckRadius, back, std::span(_obstructions),
                                                     TargetDistance, ObstructionLayers.value,
                                                     engine::QueryTriggerInteraction::Ignore);
        // The nearest hit is searched for, with no reliance on the order of the results. At most
        // MaxObstructions hits fit in the buffer.
        for (int i = 0; i < _obstructionCount; ++i) {
            const engine::RaycastHit& hit = _obstructions[static_cast<size_t>(i)];
            if (hit.distance > 0.0f && hit.distance < closest && !IsIgnored(hit.collider())) {
                closest = hit.distance;
                obstructed = true;
            }
        }
    }
    _distanceIsObstructed = obstructed;
    // The two sharpness values make pull-in and release differ. At 60 steps a second the default
    // 10000 gives a factor of practically 1, so the camera jumps in front of an obstacle, while 10
    // gives about 0.15, so it eases back out: from 2 towards 6 the first step reaches about 2.6.
    if (obstructed)
        _currentDistance = engine::Mathf::Lerp(_currentDistance, closest, Smoothing(ObstructionSharpness, deltaTime));
    else
        _currentDistance =
            engine::Mathf::Lerp(_currentDistance, TargetDistance, Smoothing(DistanceMovementSharpness, deltaTime));

    engine::Vector3 position = _currentFollowPosition - (targetRotation * engine::Vector3::Forward()) * _currentDistance;
    position += self->right() * FollowPointFraming.x;
    position += self->up() * FollowPointFraming.y;
    self->SetPosition(position);
}

} // namespace Tumblewick
