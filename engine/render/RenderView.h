#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/Bounds.h"

#include <array>
#include <cstdint>

namespace engine {

// The camera a frame is drawn from, as renderers see it while they submit their draws.
struct RenderView {
    Vector3 position;
    Vector3 forward = Vector3::Forward();
    Vector3 up = Vector3::Up();
    Vector3 right = Vector3::Right();
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    Matrix4x4 viewProjection = Matrix4x4::Identity();
    int width = 1;
    int height = 1;
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Frustum planes (x, y, z, w) with inside where dot(n, p) + w >= 0.
    std::array<Vector4, 6> planes{};

    void ComputePlanes();
    [[nodiscard]] bool Intersects(const Bounds& worldBounds) const;
    [[nodiscard]] float Depth(Vector3 worldPoint) const {
        return Vector3::Dot(worldPoint - position, forward);
    }
};

} // namespace engine
