/*
 * Turns a UTF-8 string into positioned glyph quads and measures it for layout. Setters mark the
 * mesh as stale, and the layout too where the text's size can change; the work happens later, when
 * a size is asked for or the mesh is populated. Both paths go through BreakLines, which decodes
 * the text if needed and refills _lines, so _lines holds whatever was measured last and is rebuilt
 * before drawing. The decoded code points are kept until the string changes.
 */
#include "engine/ui/Text.h"

#include "engine/core/Mathf.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {
// Shear of a synthesised italic (when only the upright face exists).
constexpr float kItalicShear = 0.2f;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
} // namespace

// For changes that can alter the measured size; a change that only moves or drops lines marks the
// vertices alone.
void Text::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string text) {
    if (text == _text)
        return;
    _text = std::move(text);
    // _codepoints still holds the old string until the next BreakLines decodes again.
    _decoded = false;
    Changed();
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so asking for 0 when the size is already 1 counts as no
    // change.
    size = size < 1 ? 1 : size;
    if (size == _fontSize)
        return;
    _fontSize = size;
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == _fontStyle)
        return;
    _fontStyle = style;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    // Line widths and the line count don't depend on the alignment, so the layout stays valid.
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    _horizontalOverflow = mode;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    _verticalOverflow = mode;
    // TextHeight counts the lines that truncation would drop, so the preferred height is the same
    // in both modes.
    SetVerticesDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    Changed();
}

// A font set explicitly wins over the style: bold and italic choose a face only when none is set.
Font* Text::font() const {
    if (_font)
        return _font.get();
    return Font::Default(HasStyle(_fontStyle, FontStyle::Bold), HasStyle(_fontStyle, FontStyle::Italic)).get();
}

// Converts font metrics, given at the face's base pixel height, to the font size: size 20 on a
// base of 40 gives 0.5.
float Text::Scale(const Font& font) const { return static_cast<float>(_fontSize) / font.basePixelHeight(); }

void Text::Decode() {
    if (_decoded)
        return;
    _codepoints.clear();
    DecodeUtf8(_text, _codepoints);
    _decoded = true;
}

// Kerning towards the next character is counted in this one's advance; before a newline or at the
// end there is no neighbour to kern with.
float Text::Advance(Font& font, size_t i) const {
    float a = font.GetGlyph(_codepoints[i]).advance;
    if (i + 1 < _codepoints.size() && _codepoints[i + 1] != U'\n')
        a += font.Kerning(_codepoints[i], _codepoints[i + 1]);
    return a * Scale(font);
}

// Greedy wrapping that remembers the last space. With advances of 10, no kerning and a wrap width
// of 45, "ab cd" reaches 40 after the c; the d would make 50, so the line ends at the space with
// width 20 and the next starts at the c.
void Text::BreakLines(Font& font, float wrapWidth) {
    Decode();
    _lines.clear();
    const size_t n = _codepoints.size();
    if (n == 0)
        return;
    size_t start = 0;
    // Each pass adds one line. A text ending in a newline gets an empty last line, while an empty
    // text returned above with none.
    for (;;) {
        Line line{start, start, 0.0f};
        size_t lastSpace = SIZE_MAX;
        float widthBeforeSpace = 0.0f;
        size_t next = 0;
        bool wrapped = false;
        size_t i = start;
        while (i < n && _codepoints[i] != U'\n') {
            const float advance = Advance(font, i);
            // Requiring i > start puts at least one character on a line, so the loop advances even
            // at width 0. A space never starts a wrap; it may hang past the edge.
            if (wrapWidth >= 0.0f && i > start && !IsSpace(_codepoints[i]) && line.width + advance > wrapWidth) {
                if (lastSpace != SIZE_MAX) {
                    line.end = lastSpace;
                    // The space broken at is left out of the width, so centred and right-aligned
                    // lines don't shift by it.
                    line.width = widthBeforeSpace;
                    next = lastSpace + 1;
                } else {
                    next = i; // one word longer than the line: break inside it
                }
                wrapped = true;
                break;
            }
            if (IsSpace(_codepoints[i])) {
                lastSpace = i;
                widthBeforeSpace = line.width;
            }
            line.width += advance;
            line.end = ++i;
        }
        _lines.push_back(line);
        if (wrapped) {
            start = next;
            while (start < n && IsSpace(_codepoints[start]))
                ++start;
            if (start >= n)
                break;
            continue;
        }
        if (i >= n)
            break;
        start = i + 1; // past the newline
    }
}

float Text::TextWidth() {
    Font* f = font();
    if (!f)
        return 0.0f;
    BreakLines(*f, -1.0f);
    float widest = 0.0f;
    for (const Line& line : _lines)
        widest = Mathf::Max(widest, line.width);
    return widest;
}

float Text::TextHeight(float wrapWidth) {
    Font* f = font();
    if (!f)
        return 0.0f;
    BreakLines(*f, wrapWidth);
    return static_cast<float>(_lines.size()) * f->lineHeight() * Scale(*f) * _lineSpacing;
}

float Text::preferredWidth() const { return const_cast<Text*>(this)->TextWidth(); }

float Text::preferredHeight() const {
    auto* self = const_cast<Text*>(this);
    // The wrapped height depends on the rect's present width, so the width has to be settled
    // before this is asked.
    const float wrap = _horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : -1.0f;
    return self->TextHeight(wrap);
}

int Text::lineCount() {
    (void)Mesh(); // lays the text out when it is stale
    // The size of _lines would not do here: measuring refills it, and it includes truncated lines.
    return _drawnLines;
}

const Texture2D* Text::mainTexture() const {
    Font* f = font();
    return f ? FontTexture::For(*f) : nullptr;
}

bool Text::MeshOutdated() const {
    const Font* f = font();
    return f && f->atlasGrowths() != _meshAtlasGrowths;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Reset before the font check, so a label without a font reports no lines.
    _drawnLines = 0;
    Font* f = font();
    if (!f)
        return;
    const Rect r = rectTransform().rect();
    const float scale = Scale(*f);
    BreakLines(*f, _horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : -1.0f);
    const float lineHeight = f->lineHeight() * scale * _lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(_lines.size());
    const float alignY = AlignmentOnAxis(_alignment, 1); // 0 top, 1 bottom
    const float alignX = AlignmentOnAxis(_alignment, 0);
    // The spare height is shared out by the alignment: a rect 100 high with a block of 40 leaves
    // 60, so a middle anchor starts 30 below the top edge.
    const float top = r.yMax() - (r.height - blockHeight) * alignY;
    const Color32 color = Color32::FromColor(this->color());
    // Slant the quads only when the packaged italic and upright lookups give the same face. A real
    // italic face is already slanted, and an explicitly set font is drawn as it is.
    const bool shear = HasStyle(_fontStyle, FontStyle::Italic) && !_font &&
                       Font::Default(HasStyle(_fontStyle, FontStyle::Bold), true).get() ==
                           Font::Default(HasStyle(_fontStyle, FontStyle::Bold), false).get();
    // Read after BreakLines, which can bake glyphs and so grow the atlas.
    const Rect white = f->whiteUV();
    // Shear moves a corner sideways by its height above the baseline: 10 units up shifts it 2 to
    // the right, and corners below the baseline go left.
    auto addQuad = [&](float x0, float y0, float x1, float y1, Rect uv, float baseline) {
        const float s0 = shear ? (y0 - baseline) * kItalicShear : 0.0f;
        const float s1 = shear ? (y1 - baseline) * kItalicShear : 0.0f;
        const UIVertex quad[4] = {{{x0 + s0, y0}, {uv.xMin(), uv.yMin()}, color},
                                  {{x0 + s1, y1}, {uv.xMin(), uv.yMax()}, color},
                                  {{x1 + s1, y1}, {uv.xMax(), uv.yMax()}, color},
                                  {{x1 + s0, y0}, {uv.xMax(), uv.yMin()}, color}};
        vh.AddQuad(quad);
    };
    for (size_t l = 0; l < _lines.size(); ++l) {
        const Line& line = _lines[l];
        const float lineTop = top - lineHeight * static_cast<float>(l);
        // Drops a line whose bottom falls below the rect, with a small tolerance for rounding. In
        // a rect 30 high with top-aligned lines of 16, the second would end 2 below and is
        // dropped. The first line is drawn even when it doesn't fit.
        if (_verticalOverflow == VerticalWrapMode::Truncate && lineTop - lineHeight < r.yMin() - 0.01f && l > 0)
            break;
        ++_drawnLines;
        const float baseline = lineTop - f->ascent() * scale;
        float x = r.xMin() + (r.width - line.width) * alignX;
        const float lineStart = x;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = f->GetGlyph(_codepoints[i]);
            if (g.visible)
                addQuad(x + g.quad.x * scale, baseline + g.quad.y * scale, x + g.quad.xMax() * scale,
                        baseline + g.quad.yMax() * scale, g.uv, baseline);
            x += Advance(*f, i);
        }
        // One unit up to size 14, then growing with the font: size 28 gives 2.
        const float thickness = Mathf::Max(1.0f, static_cast<float>(_fontSize) / 14.0f);
        if (HasStyle(_fontStyle, FontStyle::Strikethrough) && line.width > 0.0f) {
            const float y = baseline + static_cast<float>(_fontSize) * 0.3f;
            addQuad(lineStart, y - thickness * 0.5f, lineStart + line.width, y + thickness * 0.5f, white, y);
        }
        if (HasStyle(_fontStyle, FontStyle::Underline) && line.width > 0.0f) {
            const float y = baseline - static_cast<float>(_fontSize) * 0.1f;
            // The line's own centre is passed as the baseline, so a synthesised italic doesn't
            // push it sideways from the text.
            addQuad(lineStart, y - thickness * 0.5f, lineStart + line.width, y + thickness * 0.5f, white, y);
        }
    }
    // Every glyph was baked by the line breaking above, so the uvs read since are the current ones.
    _meshAtlasGrowths = f->atlasGrowths();
}

} // namespace engine
