#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RenderSystem;

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

// A directional light shining along its transform's forward axis. The renderer lights the scene with the
// brightest enabled one; its shadows are a single shadow map around the camera.
class Light final : public Component {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<Light>& r);

    ~Light() override;

    [[nodiscard]] LightType type() const { return _type; }
    void SetType(LightType type) { _type = type; }
    [[nodiscard]] Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    [[nodiscard]] float intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity < 0.0f ? 0.0f : intensity; }
    [[nodiscard]] LightShadows shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    // 0 (no darkening) .. 1 (shadowed parts get ambient light only).
    [[nodiscard]] float shadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength);

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Directional;
    Color _color = Color::White();
    float _intensity = 1.0f;
    LightShadows _shadows = LightShadows::None;
    float _shadowStrength = 1.0f;
    RenderSystem* _system = nullptr;
    friend class RenderSystem;
};

} // namespace engine
