/*
 * Looks a shader up by exact, case-sensitive name in a fixed table that is built on the first
 * call.
 */
#include "engine/render/Shader.h"

#include <array>

namespace engine {

const Shader* Shader::Find(std::string_view name) {
    static const std::array<Shader, 7> shaders{
        Shader{"Standard", ShaderKind::Lit},
        Shader{"Unlit/Color", ShaderKind::Unlit},
        Shader{"Unlit/Texture", ShaderKind::Unlit},
        Shader{"Sprites/Default", ShaderKind::Sprite},
        Shader{"Particles/Standard Unlit", ShaderKind::Particle},
        Shader{"GUI/Text Shader", ShaderKind::Text},
        Shader{"Universal Render Pipeline/Lit", ShaderKind::Lit},
    };
    // The array is static, so the returned pointer outlives the call and the same name gives the
    // same address.
    for (const Shader& s : shaders)
        if (s.name() == name)
            return &s;
    return nullptr;
}

} // namespace engine
