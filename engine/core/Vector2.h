#pragma once

namespace engine {

// A 2D point or direction (screen, UI, joystick). Plain value type.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    [[nodiscard]] static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    [[nodiscard]] static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Index 0..1; anything else is a programming error (asserted).
    [[nodiscard]] float& operator[](int index);
    [[nodiscard]] float operator[](int index) const;

    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] float Magnitude() const;
    // Unit vector in the same direction; zero when the length is kEpsilon or less.
    [[nodiscard]] Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b);
    [[nodiscard]] static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    [[nodiscard]] static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    [[nodiscard]] static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    [[nodiscard]] static Vector2 Min(Vector2 a, Vector2 b);
    [[nodiscard]] static Vector2 Max(Vector2 a, Vector2 b);
    [[nodiscard]] static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    [[nodiscard]] static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    [[nodiscard]] static float Angle(Vector2 from, Vector2 to);
    // Positive when the turn from -> to is counter-clockwise (x right, y up).
    [[nodiscard]] static float SignedAngle(Vector2 from, Vector2 to);
    // (-y, x): the vector turned 90 degrees counter-clockwise.
    [[nodiscard]] static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

[[nodiscard]] constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
[[nodiscard]] constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
[[nodiscard]] constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
[[nodiscard]] constexpr Vector2 operator+(Vector2 a) {
    return a;
}
[[nodiscard]] constexpr Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
[[nodiscard]] constexpr Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
[[nodiscard]] constexpr Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}
// Approximate: equal when the squared distance is below kEpsilon squared (1e-10).
[[nodiscard]] constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).SqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}
[[nodiscard]] constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

} // namespace engine
