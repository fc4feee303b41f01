#pragma once

#include "engine/core/Color32.h"
#include "engine/core/Object.h"
#include "engine/render/GpuResource.h"

#include <memory>
#include <string>
#include <span>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// RGBA8 pixels, row 0 at the bottom (as GL and the engine's texture coordinates expect). Shared through
// std::shared_ptr; edits bump Version() and the device re-uploads. Main thread only.
class Texture2D final : public Object {
public:
    Texture2D(int width, int height, std::string name = "Texture2D");

    // PNG/JPEG/TGA/BMP through stb_image; null (error naming the file) when it cannot be read.
    [[nodiscard]] static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);
    // The same from the file's bytes; null with the reason in `error`.
    [[nodiscard]] static std::shared_ptr<Texture2D> Decode(const unsigned char* data, size_t size,
                                                          const std::string& name, std::string& error);
    // One white pixel, the texture of materials that have none. Kept while anything holds it.
    [[nodiscard]] static std::shared_ptr<const Texture2D> White();

    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    [[nodiscard]] Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // width * height pixels, bottom row first; a wrong size is refused with an error.
    bool SetPixels32(std::vector<Color32> pixels);
    // The same into the texture's own storage: nothing is allocated, so a texture refreshed during play
    // (a glyph atlas) costs no heap.
    bool CopyPixels32(std::span<const Color32> pixels);
    [[nodiscard]] const std::vector<Color32>& GetPixels32() const { return _pixels; }

    [[nodiscard]] FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    [[nodiscard]] TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);
    // Single-channel textures (font atlases) store coverage in alpha, white in RGB.
    [[nodiscard]] unsigned Version() const { return _version; }
    [[nodiscard]] const GpuSlot& Gpu() const { return _gpu; }

private:
    int _width;
    int _height;
    std::vector<Color32> _pixels;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    unsigned _version = 1;
    GpuSlot _gpu;
};

} // namespace engine
