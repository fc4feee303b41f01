/*
 * Expands a font's one-byte coverage atlas into a white RGBA texture and keeps returning that
 * texture until the atlas's version or size changes.
 */
#include "engine/ui/FontTexture.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::shared_ptr<Texture2D> texture;
    unsigned version = 0;
};

std::unordered_map<const Font*, Entry>& Entries() {
    static std::unordered_map<const Font*, Entry> entries;
    return entries;
}

} // namespace

const Texture2D* FontTexture::For(Font& font) {
    Entry& entry = Entries()[&font];
    if (entry.texture && entry.version == font.version() && entry.texture->width() == font.atlasWidth() &&
        entry.texture->height() == font.atlasHeight())
        return entry.texture.get();
    // New glyphs in an atlas of unchanged size refill the same texture. A size change replaces it
    // and drops the old one, so callers must fetch the pointer again instead of keeping it.
    if (!entry.texture || entry.texture->width() != font.atlasWidth() || entry.texture->height() != font.atlasHeight()) {
        entry.texture = std::make_shared<Texture2D>(font.atlasWidth(), font.atlasHeight(), "FontAtlas");
        entry.texture->SetWrapMode(TextureWrapMode::Clamp);
    }
    std::vector<Color32> pixels(font.atlas().size());
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(255, 255, 255, font.atlas()[i]);
    entry.texture->SetPixels32(std::move(pixels));
    entry.version = font.version();
    return entry.texture.get();
}

} // namespace engine
