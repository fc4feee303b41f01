#pragma once

#include <memory>

namespace engine {

class Font;
class Texture2D;

// The GPU side of a font's atlas: an RGBA texture (white, coverage in alpha) kept in step with the atlas,
// re-filled only when glyphs were added since. One per font, alive as long as the font.
class FontTexture {
public:
    // The texture for `font`, brought up to date first.
    [[nodiscard]] static const Texture2D* For(Font& font);
};

} // namespace engine
