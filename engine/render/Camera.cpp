/*
 * Describes a perspective view and converts points between world, viewport and screen space. The
 * matrices are computed from the transform, the lens values and the render system's viewport at
 * each call, so nothing has to be refreshed after a change. Enabling the component registers it
 * with the world's RenderSystem, disabling or destroying it unregisters it, and main searches the
 * registered cameras by tag.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

Camera::~Camera() {
    if (_system)
        _system->Unregister(*this);
}

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    RenderSystem* system = world ? world->GetSystem<RenderSystem>() : nullptr;
    if (!system)
        return nullptr;
    for (Camera* camera : system->Cameras())
        if (camera->gameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    // At 180 degrees the half-angle tangent would be infinite and at 0 the view would have no
    // height, hence the limits.
    _fieldOfView = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
    if (distance <= 0.0f) {
        LogWarning(fmt::format("Camera '{}': near clip plane {} must be above 0; kept {}", Name(), distance,
                               _nearClipPlane));
        return;
    }
    _nearClipPlane = distance;
}

void Camera::SetFarClipPlane(float distance) {
    // Compared with the near plane of this moment: with near at 0.3, a far plane of 0.2 is refused
    // until near has been lowered below it.
    if (distance <= _nearClipPlane) {
        LogWarning(fmt::format("Camera '{}': far clip plane {} must be beyond the near plane; kept {}",
                               Name(), distance, _farClipPlane));
        return;
    }
    _farClipPlane = distance;
}

// Looks the system up without creating it, so the result can be null; the pixel sizes then fall
// back to 1, which keeps aspect and ScreenToWorldPoint from dividing by zero.
static RenderSystem* SystemOf(const Camera& camera) {
    return camera.gameObject().world().GetSystem<RenderSystem>();
}

int Camera::pixelWidth() const {
    RenderSystem* system = SystemOf(*this);
    return system ? system->ViewportWidth() : 1;
}

int Camera::pixelHeight() const {
    RenderSystem* system = SystemOf(*this);
    return system ? system->ViewportHeight() : 1;
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The scale is fixed at one so that a scaled object does not distort the view. The z flip puts
    // a point 5 units ahead at view z -5.
    const Transform& t = transform();
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
           Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, aspect(), _nearClipPlane, _farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(world, 1.0f));
    float depth = Vector3::Dot(world - transform().position(), transform().forward());
    // w is 0 in the plane through the camera, where the divide has no result; the centre of the
    // view is returned instead.
    if (clip.w == 0.0f)
        return {0.5f, 0.5f, depth};
    // Maps -1..1 to 0..1. The depth is negative for points behind the camera.
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

// Inverse of WorldToViewportPoint for points in front. With a 60 degree field of view, z = 10 and
// aspect 0.5625, the half-height is about 5.77 and the half-width about 3.25, so viewport (1, 0.5)
// lies 3.25 to the right of the axis.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Through the frustum at distance z along forward.
    float halfHeight = viewport.z * std::tan(_fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    float halfWidth = halfHeight * aspect();
    const Transform& t = transform();
    return t.position() + t.forward() * viewport.z + t.right() * ((viewport.x * 2.0f - 1.0f) * halfWidth) +
           t.up() * ((viewport.y * 2.0f - 1.0f) * halfHeight);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

void Camera::OnEnable() {
    // A camera that already has a system is not registered a second time.
    if (!_system)
        gameObject().world().GetOrAddSystem<RenderSystem>().Register(*this);
}

void Camera::OnDisable() {
    if (_system)
        _system->Unregister(*this);
}

} // namespace engine
