/*
 * Provides colour arithmetic on four floats, nearly all of it constexpr so colours can be built
 * and combined at compile time. Colours are passed and returned by value, and none of the
 * operators clamps, so sums and products may leave 0..1. The arithmetic operators treat alpha like
 * the other channels, while Grayscale leaves it out and WithAlpha replaces it.
 */
#pragma once

namespace engine {

// Linear RGBA with components nominally in 0..1 (HDR values above 1 are allowed). A default-constructed
// colour is opaque black; write Color::Clear() where fully transparent is meant.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    [[nodiscard]] static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The engine's traditional yellow is slightly warm, not (1, 1, 0).
    [[nodiscard]] static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    [[nodiscard]] static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    [[nodiscard]] static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // t clamped to 0..1.
    [[nodiscard]] static Color Lerp(Color from, Color to, float t);
    // Works out from + (to - from) * t per channel, alpha included. A t outside 0..1 extrapolates:
    // from 0 to 1 at t = 1.5 gives 1.5.
    [[nodiscard]] static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // Perceived brightness (Rec. 601 weights).
    [[nodiscard]] constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Alpha is summed too, so two opaque colours add up to an alpha of 2.
[[nodiscard]] constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
[[nodiscard]] constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise (tinting).
[[nodiscard]] constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha as well; follow with WithAlpha when only the brightness should change.
[[nodiscard]] constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
[[nodiscard]] constexpr Color operator*(float s, Color c) {
    return c * s;
}
// Precondition: s is not zero.
[[nodiscard]] constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate, as Vector4 ==: squared distance below 1e-10.
[[nodiscard]] constexpr bool operator==(Color x, Color y) {
    // Neighbouring 8-bit steps stay distinct: 1/255 is about 0.0039, and its square, 1.5e-5, is
    // far above the limit.
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
[[nodiscard]] constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

} // namespace engine
