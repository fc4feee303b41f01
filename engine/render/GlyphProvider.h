#pragma once

#include "engine/core/Rect.h"

#include <memory>

namespace engine {

class Texture2D;

// A font as the renderer draws it: glyph boxes in font pixels (y up, relative to the pen on the baseline)
// and their place in an atlas texture whose alpha is coverage. The UI's TrueType font is adapted to this
// (see app/FontBridge); tests use simple fakes. Main thread only.
class GlyphProvider {
public:
    struct Glyph {
        Rect quad;
        Rect uv;
        float advance = 0.0f;
        bool visible = false;
    };
    virtual ~GlyphProvider() = default;
    // May bake the glyph; the atlas may change afterwards (its version goes up).
    [[nodiscard]] virtual const Glyph& GetGlyph(char32_t codepoint) = 0;
    [[nodiscard]] virtual float Ascent() const = 0;
    [[nodiscard]] virtual float Descent() const = 0; // negative
    [[nodiscard]] virtual float LineHeight() const = 0;
    // The atlas as of the last GetGlyph call.
    [[nodiscard]] virtual const Texture2D& Atlas() = 0;

    // The font world-space labels use when they are given none; null until someone sets it. Held weakly:
    // whoever sets it keeps it alive (the executable, for the whole run).
    [[nodiscard]] static std::shared_ptr<GlyphProvider> Default();
    static void SetDefault(const std::shared_ptr<GlyphProvider>& provider);
};

} // namespace engine
