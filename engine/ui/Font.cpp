/*
 * Reads a font file into memory and turns glyphs into atlas pixels on demand. Load sets the
 * metrics and draws the white block; after that GetGlyph drives everything, looking in the glyph
 * map first and calling Bake on a miss. Bake packs glyphs left to right in rows at a shared pen
 * position and calls GrowAtlas when a row no longer fits. Pen, row height, atlas and glyph map
 * have to stay in step, since stored uvs depend on the atlas height.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

// Private copy of the rasteriser: static functions, so it cannot clash with another room's.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

// The stb font info points into bytes, so both live together and bytes must not change once the
// face is initialised.
struct Font::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {
constexpr int kMaxAtlasSize = 4096;
// Empty pixels between glyphs, so filtered sampling does not pick up a neighbour.
constexpr int kPadding = 2;
constexpr int kWhiteBlock = 3;
unsigned g_allGrowths = 0; // main thread only, as fonts are
} // namespace

// Defined here because destroying the unique_ptr needs the complete Face.
Font::~Font() = default;

std::string Font::DefaultDirectory() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("TUMBLEWICK_FONT_DIR"); dir && *dir)
        return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

std::shared_ptr<Font> Font::Default(bool bold, bool italic) {
    static std::shared_ptr<Font> faces[4];
    // Matches the order of kFiles: 0 regular, 1 bold, 2 oblique, 3 both.
    const int index = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (faces[index])
        return faces[index];
    static const char* const kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                          "DejaVuSans-BoldOblique.ttf"};
    const std::string dir = DefaultDirectory();
    // Probing first avoids the error Load would log for a missing style; the style's slot then
    // shares the regular font and its atlas.
    if (index != 0) {
        std::ifstream probe(dir + "/" + kFiles[index]);
        if (!probe)
            return faces[index] = Default(false, false);
    }
    faces[index] = Load(dir + "/" + kFiles[index]);
    return faces[index];
}

std::shared_ptr<Font> Font::Load(const std::string& path, float basePixelHeight) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogError("Font: cannot open '" + path + "'.");
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (face->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
        LogError("Font: '" + path + "' is not a TrueType font.");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->_face = std::move(face);
    font->_path = path;
    // Heights of 4 or less, and NaN, fall back to 48.
    font->_basePixelHeight = basePixelHeight > 4.0f ? basePixelHeight : 48.0f;
    // Converts font units to base pixels; the metrics below, advances and kerning all go through
    // it.
    font->_scale = stbtt_ScaleForPixelHeight(&font->_face->info, font->_basePixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font->_face->info, &ascent, &descent, &lineGap);
    font->_ascent = static_cast<float>(ascent) * font->_scale;
    font->_descent = static_cast<float>(descent) * font->_scale;
    font->_lineGap = static_cast<float>(lineGap) * font->_scale;
    font->_atlas.assign(static_cast<size_t>(font->_atlasWidth * font->_atlasHeight), 0);
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x)
            font->_atlas[static_cast<size_t>(y * font->_atlasWidth + x)] = 255;
    font->_penX = kWhiteBlock + kPadding;
    font->_penY = 0;
    return font;
}

Rect Font::whiteUV() const {
    // The middle of the block, away from filtered edges.
    const float u = 1.5f / static_cast<float>(_atlasWidth);
    // 1.5 texels is the centre of the 3x3 block's middle pixel. The value shifts when the atlas
    // grows: 1.5/512 becomes 1.5/1024.
    const float v = 1.5f / static_cast<float>(_atlasHeight);
    return Rect(u, v, 0.0f, 0.0f);
}

bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint)) != 0;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&_face->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           _scale;
}

// A glyph that Bake could not place is stored too, invisible but with its advance, so it is not
// tried again. The new glyph joins the map only after baking, so a growth in between does not
// rescale it.
const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end())
        return it->second;
    Glyph glyph;
    Bake(codepoint, glyph);
    return _glyphs.emplace(codepoint, glyph).first->second;
}

unsigned Font::AllAtlasGrowths() { return g_allGrowths; }

void Font::GrowAtlas() {
    const int oldHeight = _atlasHeight;
    _atlasHeight *= 2;
    // Rows are stored bottom-up, so the new rows go on top and every glyph keeps its pixels.
    _atlas.resize(static_cast<size_t>(_atlasWidth * _atlasHeight), 0);
    // Doubling gives 0.5: a glyph at v 0.5 with height 0.1 moves to 0.25 with height 0.05. The
    // width never changes, so u stays.
    const float ratio = static_cast<float>(oldHeight) / static_cast<float>(_atlasHeight);
    for (auto& [cp, g] : _glyphs) {
        g.uv.y *= ratio;
        g.uv.height *= ratio;
    }
    ++_version;
    ++_growths;
    ++g_allGrowths;
}

// Returns false only when the atlas is full. The advance is set before any early return, so spaces
// and undrawn glyphs still move the pen.
bool Font::Bake(char32_t codepoint, Glyph& out) {
    const stbtt_fontinfo& info = _face->info;
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)); // 0: the missing-glyph box
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    out.advance = static_cast<float>(advance) * _scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, _scale, _scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(&info, index))
        return true;
    // With the pen at 500, a 20 pixel glyph needs 522 of 512, so a new row starts above the
    // tallest glyph of the finished one.
    if (_penX + w + kPadding > _atlasWidth) {
        _penX = kPadding;
        _penY += _rowHeight + kPadding;
        _rowHeight = 0;
    }
    // May double more than once for a tall glyph; at 4096 it gives up.
    while (_penY + h + kPadding > _atlasHeight) {
        if (_atlasHeight * 2 > kMaxAtlasSize) {
            LogWarning("Font '" + _path + "': atlas full, glyph U+" + std::to_string(static_cast<uint32_t>(codepoint)) +
                       " is not drawn.");
            return false;
        }
        GrowAtlas();
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(w * h));
    stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, _scale, _scale, index);
    for (int row = 0; row < h; ++row) {
        // stb writes top row first; the atlas keeps the bottom row first.
        const int atlasRow = _penY + (h - 1 - row);
        for (int col = 0; col < w; ++col)
            _atlas[static_cast<size_t>(atlasRow * _atlasWidth + _penX + col)] = bitmap[static_cast<size_t>(row * w + col)];
    }
    // The bitmap box has y down, the quad y up: y0 = -30 and y1 = 5 give a bottom edge of -5 and a
    // height of 35.
    out.quad = Rect(static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w), static_cast<float>(h));
    out.uv = Rect(static_cast<float>(_penX) / static_cast<float>(_atlasWidth),
                  static_cast<float>(_penY) / static_cast<float>(_atlasHeight),
                  static_cast<float>(w) / static_cast<float>(_atlasWidth),
                  static_cast<float>(h) / static_cast<float>(_atlasHeight));
    out.visible = true;
    _penX += w + kPadding;
    _rowHeight = h > _rowHeight ? h : _rowHeight;
    ++_version;
    return true;
}

} // namespace engine
