#pragma once

#include "engine/core/Color.h"

#include <cstdint>

namespace engine {

// 8-bit RGBA, as textures and vertex colours store it.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Each component clamped to 0..1, scaled by 255 and rounded half to even.
    [[nodiscard]] static Color32 FromColor(Color c);
    [[nodiscard]] constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // t clamped to 0..1; each component rounded to nearest.
    [[nodiscard]] static Color32 Lerp(Color32 from, Color32 to, float t);
};

[[nodiscard]] constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
[[nodiscard]] constexpr bool operator!=(Color32 x, Color32 y) {
    return !(x == y);
}

} // namespace engine
