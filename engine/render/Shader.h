#pragma once

#include <string>
#include <string_view>

namespace engine {

// How a shader draws; the device has one program per kind.
enum class ShaderKind {
    Lit,      // "Standard": directional light, ambient, shadows, colour x texture
    Unlit,    // "Unlit/Color", "Unlit/Texture": colour x texture, no light
    Sprite,   // "Sprites/Default": colour x vertex colour x texture, alpha blended, no depth write
    Particle, // "Particles/Standard Unlit": as sprites, additive-free alpha blending
    Text,     // "GUI/Text Shader": texture alpha is glyph coverage
};

// A built-in shader, found by name. Shaders are static and live for the run.
class Shader {
public:
    // Null (no log line) for an unknown name, so callers can test "when that shader exists".
    [[nodiscard]] static const Shader* Find(std::string_view name);

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] ShaderKind kind() const { return _kind; }
    // Blended shaders draw after the opaque ones, back to front, without writing depth.
    [[nodiscard]] bool transparent() const { return _kind != ShaderKind::Lit && _kind != ShaderKind::Unlit; }

    Shader(std::string name, ShaderKind kind) : _name(std::move(name)), _kind(kind) {}

private:
    std::string _name;
    ShaderKind _kind;
};

} // namespace engine
