#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Single-precision helpers with the semantics game scripts expect from a component engine's Mathf.
// Pure functions, safe from any thread.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive (subnormal) float, not the machine epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;

    // |b - a| below a relative tolerance of 1e-6, with a floor of 8 * Epsilon for values near zero.
    [[nodiscard]] static bool Approximately(float a, float b);

    [[nodiscard]] static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    [[nodiscard]] static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    [[nodiscard]] static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    [[nodiscard]] static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    [[nodiscard]] static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    [[nodiscard]] static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // Steps current towards target by at most maxDelta, never past it; a negative maxDelta moves away.
    [[nodiscard]] static float MoveTowards(float current, float target, float maxDelta);
    // As MoveTowards, but along the shorter way round the circle (degrees).
    [[nodiscard]] static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    [[nodiscard]] static float DeltaAngle(float current, float target);
    [[nodiscard]] static float LerpAngle(float a, float b, float t);
    // Hermite ease between from and to, t clamped to 0..1.
    [[nodiscard]] static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target. currentVelocity carries state between calls; pass the
    // frame's delta time explicitly (use Mathf::Infinity for an unlimited maxSpeed).
    [[nodiscard]] static float SmoothDamp(float current, float target, float& currentVelocity,
                                          float smoothTime, float maxSpeed, float deltaTime);

    // t wrapped into [0, length], also for negative t.
    [[nodiscard]] static float Repeat(float t, float length);
    // t bounced back and forth between 0 and length.
    [[nodiscard]] static float PingPong(float t, float length);

    [[nodiscard]] static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    [[nodiscard]] static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    [[nodiscard]] static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    [[nodiscard]] static constexpr float Min(float a, float b) { return a < b ? a : b; }
    [[nodiscard]] static constexpr float Max(float a, float b) { return a > b ? a : b; }
    [[nodiscard]] static constexpr int Min(int a, int b) { return a < b ? a : b; }
    [[nodiscard]] static constexpr int Max(int a, int b) { return a > b ? a : b; }

    [[nodiscard]] static float Sqrt(float f) { return std::sqrt(f); }
    [[nodiscard]] static float Sin(float f) { return std::sin(f); }
    [[nodiscard]] static float Cos(float f) { return std::cos(f); }
    [[nodiscard]] static float Tan(float f) { return std::tan(f); }
    [[nodiscard]] static float Asin(float f) { return std::asin(f); }
    [[nodiscard]] static float Acos(float f) { return std::acos(f); }
    [[nodiscard]] static float Atan(float f) { return std::atan(f); }
    [[nodiscard]] static float Atan2(float y, float x) { return std::atan2(y, x); }
    [[nodiscard]] static float Pow(float f, float p) { return std::pow(f, p); }
    [[nodiscard]] static float Exp(float power) { return std::exp(power); }
    [[nodiscard]] static float Log(float f) { return std::log(f); }
    [[nodiscard]] static float Log(float f, float base) { return std::log(f) / std::log(base); }
    [[nodiscard]] static float Log10(float f) { return std::log10(f); }
    [[nodiscard]] static float Floor(float f) { return std::floor(f); }
    [[nodiscard]] static float Ceil(float f) { return std::ceil(f); }

    // Nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2), independent of
    // the floating-point rounding mode.
    [[nodiscard]] static float Round(float f);
    // The *ToInt conversions saturate at the int range and give 0 for NaN instead of undefined behaviour.
    [[nodiscard]] static int RoundToInt(float f);
    [[nodiscard]] static int FloorToInt(float f);
    [[nodiscard]] static int CeilToInt(float f);
};

} // namespace engine
