#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/render/SharedDefault.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : _width(std::max(1, width)), _height(std::max(1, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32(255, 255, 255, 255)) {
    SetName(std::move(name));
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        LogError(fmt::format("Texture '{}': cannot read the image ({})", path, stbi_failure_reason()));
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

std::shared_ptr<const Texture2D> Texture2D::White() {
    static std::weak_ptr<const Texture2D> cache;
    return SharedDefault(cache, []() -> std::shared_ptr<const Texture2D> {
        return std::make_shared<Texture2D>(1, 1, "White");
    });
}

Color32 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = c;
    ++_version;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != _pixels.size()) {
        LogError(fmt::format("Texture '{}': {} pixels for a {}x{} texture; ignored", Name(), pixels.size(),
                             _width, _height));
        return false;
    }
    _pixels = std::move(pixels);
    ++_version;
    return true;
}

void Texture2D::SetFilterMode(FilterMode mode) {
    _filterMode = mode;
    ++_version;
}

void Texture2D::SetWrapMode(TextureWrapMode mode) {
    _wrapMode = mode;
    ++_version;
}

} // namespace engine
