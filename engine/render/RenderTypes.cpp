#include "engine/render/RenderTypes.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Registration.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Shader.h"

#include <stb_image.h>

namespace engine {
namespace {

std::shared_ptr<Object> LoadImage(const std::string& path, const std::string& bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("cannot read the image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, path);
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]);
    stbi_image_free(data);
    (void)texture->SetPixels32(std::move(pixels));
    return texture;
}

} // namespace

void MaterialAsset::OnLoaded() {
    const Shader* shader = Shader::Find(_shader);
    if (!shader)
        LogError("Material '" + Name() + "': no shader named '" + _shader + "'; using Standard");
    _material = std::make_shared<Material>(shader ? shader : Shader::Find("Standard"), Name());
    _material->SetColor(_color);
    _material->SetMainTexture(_mainTexture);
    _material->SetMainTextureScale(_mainTextureScale);
    _material->SetMainTextureOffset(_mainTextureOffset);
    _material->SetEmissionColor(_emissionColor);
}

void RegisterRenderTypes() {
    RegisterAsset<MaterialAsset>("Material");
    for (const char* extension : {".png", ".jpg", ".tga", ".bmp"})
        AssetDatabase::RegisterFileLoader(extension, LoadImage);
}

} // namespace engine
