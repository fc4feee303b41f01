#pragma once

namespace engine {

// Text style bits; combine with |. Strikethrough draws a line through the middle of the letters.
enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8 };

[[nodiscard]] constexpr FontStyle operator|(FontStyle a, FontStyle b) {
    return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}
[[nodiscard]] constexpr bool HasStyle(FontStyle style, FontStyle bit) {
    return (static_cast<int>(style) & static_cast<int>(bit)) != 0;
}

} // namespace engine
