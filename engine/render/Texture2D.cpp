#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/render/SharedDefault.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

// Sizes below 1 become 1, so there is at least one pixel and the clamps in GetPixel have a valid
// range. The pixel count uses the members, already clamped, not the parameters.
Texture2D::Texture2D(int width, int height, std::string name)
    : _width(std::max(1, width)), _height(std::max(1, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32(255, 255, 255, 255)) {
    SetName(std::move(name));
}

std::shared_ptr<Texture2D> Texture2D::Decode(const unsigned char* data, size_t size, const std::string& name,
                                             std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Image files start with the top row, while row 0 here is the bottom one. The setting belongs
    // to the calling thread, so it is made before each decode.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 forces four bytes per pixel whatever the file holds; channels receives the
    // file's own count and is not used.
    unsigned char* pixelsIn = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixelsIn) {
        error = std::string("cannot read the image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, name);
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(pixelsIn[i * 4], pixelsIn[i * 4 + 1], pixelsIn[i * 4 + 2], pixelsIn[i * 4 + 3]);
    // The buffer belongs to stb_image and must be released by it, after the copy above.
    stbi_image_free(pixelsIn);
    (void)texture->SetPixels32(std::move(pixels));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators leave the stream's state alone, so a failed state here comes from opening; an
    // empty file goes on to Decode and fails there.
    std::string error = in ? std::string() : std::string("cannot open the file");
    std::shared_ptr<Texture2D> texture =
        error.empty() ? Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, error)
                      : nullptr;
    if (!texture)
        LogError(fmt::format("Texture '{}': {}", path, error));
    return texture;
}

// Needs no pixel writes, because the constructor fills with white.
std::shared_ptr<const Texture2D> Texture2D::White() {
    static std::weak_ptr<const Texture2D> cache;
    return SharedDefault(cache, []() -> std::shared_ptr<const Texture2D> {
        return std::make_shared<Texture2D>(1, 1, "White");
    });
}

Color32 Texture2D::GetPixel(int x, int y) const {
    // Reading outside returns the nearest edge pixel, whereas SetPixel ignores such a position.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    // Rows follow each other: (1, 2) in a texture 4 wide is index 9.
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = c;
    ++_version;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
    // A refused array leaves the pixels and the version as they were.
    if (pixels.size() != _pixels.size()) {
        LogError(fmt::format("Texture '{}': {} pixels for a {}x{} texture; ignored", Name(), pixels.size(),
                             _width, _height));
        return false;
    }
    _pixels = std::move(pixels);
    ++_version;
    return true;
}

bool Texture2D::CopyPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != _pixels.size()) {
        LogError(fmt::format("Texture '{}': {} pixels for a {}x{} texture; ignored", Name(), pixels.size(),
                             _width, _height));
        return false;
    }
    std::copy(pixels.begin(), pixels.end(), _pixels.begin());
    ++_version;
    return true;
}

void Texture2D::SetFilterMode(FilterMode mode) {
    _filterMode = mode;
    // Raised although no pixel changed, so that the new sampling mode is noticed as well.
    ++_version;
}

void Texture2D::SetWrapMode(TextureWrapMode mode) {
    _wrapMode = mode;
    ++_version;
}

} // namespace engine
