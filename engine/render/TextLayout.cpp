/*
 * Places UTF-8 text as glyph quads around a pivot at the origin, and keeps the default font.
 * Measure and Build split lines and add up advances with the same helpers, so the block that Build
 * aligns in has the size Measure reports. Glyph metrics come in the font's own units and are
 * multiplied by scale, the wanted line height over the font's.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

// Weak, so whoever sets the default must keep it alive; once it is gone, Default returns null.
std::weak_ptr<GlyphProvider>& DefaultSlot() {
    static std::weak_ptr<GlyphProvider> slot;
    return slot;
}

// The next code point of UTF-8 text; malformed bytes read as U+FFFD, one byte at a time.
char32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    const unsigned char c = byte(i);
    // The leading bits tell how many bytes follow: 0xC3 gives 1, 0xE2 gives 2, and a stray
    // continuation byte such as 0xA9 gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A sequence cut short by the end of the text counts as malformed, which also keeps the loop
    // below inside the text.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return extra == 0 ? c : 0xFFFD;
    }
    // For 0xC3 0xA9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 makes 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is read again as a
            // start of its own.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Calls fn at least once: empty text is one empty line, and a closing '\n' adds an empty line that
// counts in the height.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        fn(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

float LineWidth(GlyphProvider& font, std::string_view line) {
    float width = 0.0f;
    for (size_t i = 0; i < line.size();)
        width += font.GetGlyph(NextCodepoint(line, i)).advance;
    return width;
}

} // namespace

std::shared_ptr<GlyphProvider> GlyphProvider::Default() {
    return DefaultSlot().lock();
}
void GlyphProvider::SetDefault(const std::shared_ptr<GlyphProvider>& provider) {
    DefaultSlot() = provider;
}

Vector2 TextLayout::Measure(GlyphProvider& font, std::string_view text, const TextLayoutSettings& s) {
    // A font without a line height gets scale 0, which avoids the division; the width is then 0
    // while the height still counts lines.
    const float scale = font.LineHeight() > 0.0f ? s.lineHeight / font.LineHeight() : 0.0f;
    float width = 0.0f;
    int lines = 0;
    ForEachLine(text, [&](std::string_view line) {
        width = std::max(width, LineWidth(font, line) * scale);
        ++lines;
    });
    return {width, static_cast<float>(lines) * s.lineHeight};
}

void TextLayout::Build(GlyphProvider& font, std::string_view text, const TextLayoutSettings& s,
                       QuadBatch& out) {
    const float scale = font.LineHeight() > 0.0f ? s.lineHeight / font.LineHeight() : 0.0f;
    // This also asks for every glyph once before the first quad is written, so glyphs a font adds
    // on demand are present before their uv is used.
    const Vector2 size = Measure(font, text, s);
    const float left = -s.pivot.x * size.x;
    const float top = (1.0f - s.pivot.y) * size.y;
    const float flip = s.mirrorX ? -1.0f : 1.0f;
    int lineIndex = 0;
    ForEachLine(text, [&](std::string_view line) {
        const float lineWidth = LineWidth(font, line) * scale;
        float pen = left + (s.alignment == TextAlignment::Left     ? 0.0f
                            : s.alignment == TextAlignment::Center ? (size.x - lineWidth) * 0.5f
                                                                   : size.x - lineWidth);
        // Two lines of height 16, pivot y 0.5 and a scaled ascent of 12: top is 16, the baselines
        // are 4 and -12.
        const float baseline = top - font.Ascent() * scale - static_cast<float>(lineIndex) * s.lineHeight;
        for (size_t i = 0; i < line.size();) {
            const GlyphProvider::Glyph& g = font.GetGlyph(NextCodepoint(line, i));
            if (g.visible) {
                const float x0 = (pen + g.quad.xMin() * scale) * flip;
                const float x1 = (pen + g.quad.xMax() * scale) * flip;
                const float y0 = baseline + g.quad.yMin() * scale;
                const float y1 = baseline + g.quad.yMax() * scale;
                // Mirrored, x0 is still the reader's left (the reader faces the other way), so the corner
                // order and the texture stay as they are.
                out.Add({x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, g.uv, s.color);
            }
            // Invisible glyphs still move the pen, which is how a space makes its gap.
            pen += g.advance * scale;
        }
        ++lineIndex;
    });
}

} // namespace engine
