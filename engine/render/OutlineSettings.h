#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {

// An outline drawn around every renderer whose rendering-layer mask shares a bit with this one's, on top of
// the scene. Shared (std::shared_ptr) between the render system and whoever recolours it.
class OutlineSettings final : public Object {
public:
    // Rendering layer 5, as the ragdoll meshes expect by default.
    static constexpr uint32_t kDefaultRenderingLayerMask = 1u << 5;

    [[nodiscard]] Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    [[nodiscard]] float width() const { return _width; } // pixels
    void SetWidth(float pixels) { _width = pixels < 0.0f ? 0.0f : pixels; }
    [[nodiscard]] uint32_t renderingLayerMask() const { return _renderingLayerMask; }
    void SetRenderingLayerMask(uint32_t mask) { _renderingLayerMask = mask; }
    [[nodiscard]] bool isActive() const { return _isActive; }
    void SetActive(bool active) { _isActive = active; }

private:
    Color _color = Color::White();
    float _width = 3.0f;
    uint32_t _renderingLayerMask = kDefaultRenderingLayerMask;
    bool _isActive = true;
};

} // namespace engine
