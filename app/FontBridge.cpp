/*
 * Adapts the UI font to the renderer's glyph interface. Metrics pass straight through, glyphs are
 * copied into one scratch value, and Atlas turns the font's coverage bytes into a texture whenever
 * the font's version has moved on. Asking for a glyph can change the font's atlas, so Atlas called
 * after the glyphs returns a texture that holds them.
 */
#include "app/FontBridge.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace app {
namespace {

using namespace engine;

class UiFontGlyphs final : public GlyphProvider {
public:
    explicit UiFontGlyphs(std::shared_ptr<Font> font) : _font(std::move(font)) {}

    // Valid until the next call (the layout reads each glyph before asking for the next).
    const Glyph& GetGlyph(char32_t codepoint) override {
        const Font::Glyph& g = _font->GetGlyph(codepoint);
        _scratch = Glyph{g.quad, g.uv, g.advance, g.visible};
        return _scratch;
    }
    float Ascent() const override { return _font->ascent(); }
    float Descent() const override { return _font->descent(); }
    float LineHeight() const override { return _font->lineHeight(); }

    const Texture2D& Atlas() override {
        // The null test covers the first call, when a font version of 0 would equal _uploaded and
        // skip the upload.
        if (!_atlas || _uploaded != _font->version()) {
            const int w = _font->atlasWidth();
            const int h = _font->atlasHeight();
            // A new size replaces the texture, so a reference returned by an earlier call must not
            // be kept.
            if (!_atlas || _atlas->width() != w || _atlas->height() != h)
                _atlas = std::make_shared<Texture2D>(w, h, _font->path());
            // One buffer kept for the atlas's size: a new glyph during play re-uploads without allocating.
            _pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            const std::vector<uint8_t>& coverage = _font->atlas();
            // White with the coverage as alpha: a byte of 128 becomes (255, 255, 255, 128).
            for (size_t i = 0; i < _pixels.size(); ++i)
                _pixels[i] = Color32(255, 255, 255, i < coverage.size() ? coverage[i] : 0);
            (void)_atlas->CopyPixels32(_pixels);
            _uploaded = _font->version();
        }
        return *_atlas;
    }

private:
    std::shared_ptr<Font> _font;
    std::shared_ptr<Texture2D> _atlas;
    std::vector<Color32> _pixels;
    unsigned _uploaded = 0;
    Glyph _scratch;
};

} // namespace

std::shared_ptr<GlyphProvider> MakeGlyphProvider(std::shared_ptr<Font> font) {
    if (!font)
        return nullptr;
    return std::make_shared<UiFontGlyphs>(std::move(font));
}

} // namespace app
