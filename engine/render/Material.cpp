/*
 * Keeps a usable shader behind every material by passing each incoming pointer through OrStandard,
 * both at construction and on later changes, and provides copies and a shared default.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/SharedDefault.h"

#include <fmt/format.h>

namespace engine {

namespace {
const Shader* OrStandard(const Shader* shader, const std::string& materialName) {
    if (shader)
        return shader;
    LogError(fmt::format("Material '{}': no shader; using \"Standard\"", materialName));
    return Shader::Find("Standard");
}
} // namespace

// The initializer reads name before the body moves it away.
Material::Material(const Shader* shader, std::string name) : _shader(OrStandard(shader, name)) {
    SetName(std::move(name));
}

// Settings are copied one by one, so a new field has to be added here too. The texture itself is
// shared with the source.
std::shared_ptr<Material> Material::CopyOf(const Material& other) {
    auto copy = std::make_shared<Material>(other._shader, other.Name() + " (Instance)");
    copy->_color = other._color;
    copy->_mainTexture = other._mainTexture;
    copy->_mainTextureScale = other._mainTextureScale;
    copy->_mainTextureOffset = other._mainTextureOffset;
    copy->_emissionColor = other._emissionColor;
    return copy;
}

std::shared_ptr<Material> Material::DefaultLit() {
    // A weak reference, so the cache alone doesn't keep the material alive.
    static std::weak_ptr<Material> cache;
    return SharedDefault(
        cache, [] { return std::make_shared<Material>(Shader::Find("Standard"), "Default-Material"); });
}

void Material::SetShader(const Shader* shader) {
    _shader = OrStandard(shader, Name());
}

} // namespace engine
