#pragma once

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/render/GlyphProvider.h"
#include "engine/render/QuadBatch.h"

#include <string_view>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Lays text out as glyph quads in a plane (x right, y up). One line per '\n'; UTF-8; code points the font
// lacks draw as its missing glyph.
struct TextLayoutSettings {
    float lineHeight = 1.0f;      // output units per line (pixels for UI, metres for labels)
    Vector2 pivot = {0.5f, 0.5f}; // the point of the text block placed at the origin (0,0 = bottom-left)
    TextAlignment alignment = TextAlignment::Center;
    Color32 color = Color32(255, 255, 255, 255);
    bool mirrorX = false; // x runs to -X (text read from the other side of its plane)
};

class TextLayout {
public:
    // Width and height of the laid-out block, in output units.
    [[nodiscard]] static Vector2 Measure(GlyphProvider& font, std::string_view text,
                                         const TextLayoutSettings& s);
    // Appends the quads of the visible glyphs.
    static void Build(GlyphProvider& font, std::string_view text, const TextLayoutSettings& s,
                      QuadBatch& out);
};

} // namespace engine
