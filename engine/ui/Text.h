#pragma once

#include "engine/core/IText.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font;

// A text label: UTF-8 text in a font size, colour, alignment and style (bold and italic pick the packaged
// faces, strike-through and underline draw lines). Wraps at word boundaries to the rect's width when
// horizontal overflow is Wrap, and drops lines below the rect when vertical overflow is Truncate.
// Reports its text size as its preferred layout size (the height wrapped at the current width).
class Text : public Graphic, public ILayoutElement, public IText {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    static void RegisterFields(FieldRegistry<Text>& r);

    [[nodiscard]] const std::string& text() const override { return _text; }
    void SetText(std::string text) override;
    [[nodiscard]] int fontSize() const { return _fontSize; }
    // At least 1.
    void SetFontSize(int size);
    [[nodiscard]] FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    [[nodiscard]] TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    [[nodiscard]] float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    [[nodiscard]] HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    [[nodiscard]] VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    // The face drawn with; unset means the packaged face for the style. Null when no face could be loaded.
    [[nodiscard]] Font* font() const;
    void SetFont(std::shared_ptr<Font> font);

    // Lines of the last layout (after wrapping and truncation).
    [[nodiscard]] int lineCount();
    // Width of the widest line without wrapping, and height at the given wrap width, in UI units.
    [[nodiscard]] float TextWidth();
    [[nodiscard]] float TextHeight(float wrapWidth);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    [[nodiscard]] float minWidth() const override { return 0.0f; }
    [[nodiscard]] float preferredWidth() const override;
    [[nodiscard]] float flexibleWidth() const override { return -1.0f; }
    [[nodiscard]] float minHeight() const override { return 0.0f; }
    [[nodiscard]] float preferredHeight() const override;
    [[nodiscard]] float flexibleHeight() const override { return -1.0f; }
    [[nodiscard]] int layoutPriority() const override { return 0; }

    [[nodiscard]] const Texture2D* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    [[nodiscard]] bool MeshOutdated() const override;

private:
    struct Line {
        size_t begin = 0; // into _codepoints
        size_t end = 0;
        float width = 0.0f;
    };
    void Changed();
    void Decode();
    // Splits into lines, wrapping at `wrapWidth` (no wrapping when negative); results in _lines.
    void BreakLines(Font& font, float wrapWidth);
    [[nodiscard]] float Advance(Font& font, size_t i) const;
    [[nodiscard]] float Scale(const Font& font) const;

    std::string _text;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1.0f;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    std::shared_ptr<Font> _font;

    std::vector<char32_t> _codepoints;
    bool _decoded = false;
    std::vector<Line> _lines;
    int _drawnLines = 0;
    // The font's atlas growths when the mesh was laid out: a growth moves every glyph's uv.
    unsigned _meshAtlasGrowths = 0;
};

} // namespace engine
