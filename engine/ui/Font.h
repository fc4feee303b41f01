#pragma once

#include "engine/core/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A TrueType face rasterised with stb_truetype into a single-channel atlas at one base pixel height;
// labels of other sizes scale its glyphs. Glyphs are baked on first use (the atlas grows by version, the
// renderer re-uploads it); the atlas's corner holds a white block for lines (strike-through, underline).
// Main thread only.
class Font {
public:
    struct Glyph {
        // Quad relative to the pen on the baseline, y up, in base pixels.
        Rect quad;
        // Where it is in the atlas, 0..1, v up.
        Rect uv;
        float advance = 0.0f;
        bool visible = false; // false for spaces and missing glyphs' empty boxes
    };

    // Null (error naming the file) when the file cannot be read or is not a font.
    [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& path, float basePixelHeight = 48.0f);
    // The packaged face (DejaVu Sans from the fonts-dejavu-core package) in the given style; bold and italic
    // fall back to the regular face when their file is missing. Loaded once per process.
    [[nodiscard]] static std::shared_ptr<Font> Default(bool bold = false, bool italic = false);
    // Where the packaged faces are looked for; TUMBLEWICK_FONT_DIR overrides it.
    [[nodiscard]] static std::string DefaultDirectory();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] const std::string& path() const { return _path; }
    [[nodiscard]] float basePixelHeight() const { return _basePixelHeight; }
    // Above and below the baseline and the gap between lines, in base pixels (descent negative).
    [[nodiscard]] float ascent() const { return _ascent; }
    [[nodiscard]] float descent() const { return _descent; }
    [[nodiscard]] float lineGap() const { return _lineGap; }
    [[nodiscard]] float lineHeight() const { return _ascent - _descent + _lineGap; }

    // The glyph for a code point, baking it when new; a code point the face lacks gives its missing-glyph box.
    [[nodiscard]] const Glyph& GetGlyph(char32_t codepoint);
    [[nodiscard]] float Kerning(char32_t left, char32_t right) const;
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;

    // Atlas coverage, row 0 at the bottom, and its size; Version changes whenever glyphs are added.
    [[nodiscard]] int atlasWidth() const { return _atlasWidth; }
    [[nodiscard]] int atlasHeight() const { return _atlasHeight; }
    [[nodiscard]] const std::vector<uint8_t>& atlas() const { return _atlas; }
    [[nodiscard]] unsigned version() const { return _version; }
    // How often this atlas grew (every glyph's uv moved then), and how often any font's did.
    [[nodiscard]] unsigned atlasGrowths() const { return _growths; }
    [[nodiscard]] static unsigned AllAtlasGrowths();
    // UV of the white block.
    [[nodiscard]] Rect whiteUV() const;

private:
    Font() = default;
    bool Bake(char32_t codepoint, Glyph& out);
    void GrowAtlas();

    struct Face;
    std::unique_ptr<Face> _face;
    std::string _path;
    float _basePixelHeight = 48.0f;
    float _scale = 1.0f;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::vector<uint8_t> _atlas;
    int _atlasWidth = 512;
    int _atlasHeight = 512;
    int _penX = 4;
    int _penY = 4;
    int _rowHeight = 0;
    unsigned _version = 1;
    unsigned _growths = 0;
};

} // namespace engine
