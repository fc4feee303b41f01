#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine {

template <typename T>
class FieldRegistry;

class RenderSystem;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective camera looking along its transform's forward axis. Enabled cameras render in depth order
// (lower first) each frame. Screen points are pixels with the origin at the bottom left; z is the distance
// along the camera's forward axis.
class Camera final : public Component {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<Camera>& r);

    ~Camera() override;

    // The first enabled camera tagged "MainCamera", else null.
    [[nodiscard]] static Camera* main();

    [[nodiscard]] float fieldOfView() const { return _fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees);
    [[nodiscard]] float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance);
    [[nodiscard]] float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance);
    [[nodiscard]] CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    [[nodiscard]] Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    // Object layers (GameObject::layer) this camera draws.
    [[nodiscard]] uint32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    [[nodiscard]] float depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    // Size of the surface the camera draws to (the render system's viewport).
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float aspect() const;

    // GL-style matrices: view looks down -Z (the world's forward flipped), projection to clip space.
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 projectionMatrix() const;

    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);
    uint32_t _cullingMask = 0xFFFFFFFFu;
    float _depth = -1.0f;
    RenderSystem* _system = nullptr;
    friend class RenderSystem;
};

} // namespace engine
