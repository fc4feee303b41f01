#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

// A shader with its settings. Renderers share materials through std::shared_ptr, one per slot; changing a
// shared material changes every renderer that uses it. Main thread only.
class Material final : public Object {
public:
    // A null shader falls back to "Standard" with an error.
    explicit Material(const Shader* shader, std::string name = "Material");
    // A copy of another material's settings under a new identity (what Renderer::material() makes).
    [[nodiscard]] static std::shared_ptr<Material> CopyOf(const Material& other);
    // The shared default lit material (white, "Standard"): what primitives start with.
    [[nodiscard]] static std::shared_ptr<Material> DefaultLit();

    [[nodiscard]] const Shader& shader() const { return *_shader; }
    void SetShader(const Shader* shader);

    // Main colour (_Color): tints the texture; for lit shaders the albedo.
    [[nodiscard]] Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    [[nodiscard]] const std::shared_ptr<const Texture2D>& mainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<const Texture2D> texture) { _mainTexture = std::move(texture); }
    [[nodiscard]] Vector2 mainTextureScale() const { return _mainTextureScale; }
    void SetMainTextureScale(Vector2 scale) { _mainTextureScale = scale; }
    [[nodiscard]] Vector2 mainTextureOffset() const { return _mainTextureOffset; }
    void SetMainTextureOffset(Vector2 offset) { _mainTextureOffset = offset; }
    // Added after lighting, unaffected by shadows.
    [[nodiscard]] Color emissionColor() const { return _emissionColor; }
    void SetEmissionColor(Color color) { _emissionColor = color; }

private:
    const Shader* _shader;
    Color _color = Color::White();
    std::shared_ptr<const Texture2D> _mainTexture;
    Vector2 _mainTextureScale = Vector2::One();
    Vector2 _mainTextureOffset = Vector2::Zero();
    Color _emissionColor = Color::Black();
};

} // namespace engine
