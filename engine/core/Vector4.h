/*
 * Defines a four-float value with component-wise arithmetic, most of it constexpr and usable at
 * compile time. Functions take their vectors by value and return new ones; only the compound
 * assignments, Normalize and the non-const index operator change a vector in place. Equality is
 * approximate and shares kEpsilon with Normalized, so changing that constant affects both.
 */
#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// Homogeneous coordinates, shader parameters, packed values. Plain value type.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w is not listed, so it keeps its member default of 0.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector3 never widens silently. w defaults to 0; pass 1 where the vector
    // stands for a point in homogeneous coordinates.
    constexpr explicit Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit Vector4(Vector2 v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}

    // Drops w without dividing by it, so a projected point needs its perspective divide first.
    [[nodiscard]] constexpr Vector3 ToVector3() const { return {x, y, z}; }
    [[nodiscard]] constexpr Vector2 ToVector2() const { return {x, y}; }

    [[nodiscard]] static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Index 0..3; anything else is a programming error (asserted).
    [[nodiscard]] float& operator[](int index);
    [[nodiscard]] float operator[](int index) const;

    // Avoids the square root, which is enough for comparing lengths: (1, 2, 2, 4) gives 25, where
    // Magnitude gives 5.
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    [[nodiscard]] float Magnitude() const;
    // Unit vector in the same direction; zero when the length is kEpsilon or less.
    [[nodiscard]] Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }

    [[nodiscard]] static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    [[nodiscard]] static float Distance(Vector4 a, Vector4 b);
    [[nodiscard]] static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    // t may lie outside 0..1 and then extrapolates: from 2 to 6 with t = 1.5 gives 8.
    [[nodiscard]] static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    [[nodiscard]] static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    [[nodiscard]] static Vector4 Min(Vector4 a, Vector4 b);
    [[nodiscard]] static Vector4 Max(Vector4 a, Vector4 b);
    [[nodiscard]] static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    [[nodiscard]] static Vector4 Project(Vector4 vector, Vector4 onNormal);

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // There is no check for zero: dividing by it yields infinities or NaN under IEEE floats.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
};

[[nodiscard]] constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
[[nodiscard]] constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
[[nodiscard]] constexpr Vector4 operator-(Vector4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
[[nodiscard]] constexpr Vector4 operator+(Vector4 a) {
    return a;
}
[[nodiscard]] constexpr Vector4 operator*(Vector4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
[[nodiscard]] constexpr Vector4 operator*(float s, Vector4 a) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
[[nodiscard]] constexpr Vector4 operator/(Vector4 a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}
// Approximate: equal when the squared distance is below kEpsilon squared (1e-10).
[[nodiscard]] constexpr bool operator==(Vector4 a, Vector4 b) {
    // Not transitive: x values 0, 0.000008 and 0.000016 match their neighbours, but the first and
    // last differ. Do not rely on it for hashing or for grouping values. A NaN component makes the
    // comparison false, even against itself.
    return (a - b).SqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
[[nodiscard]] constexpr bool operator!=(Vector4 a, Vector4 b) {
    return !(a == b);
}

} // namespace engine
