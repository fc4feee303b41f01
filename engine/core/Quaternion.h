#pragma once

#include "engine/core/Vector3.h"

namespace engine {

// A rotation in the left-handed, Y-up, Z-forward world: a positive angle about an axis turns clockwise when
// seen looking along the axis (90 degrees about Up turns Forward into Right). Angles are in degrees.
// Plain value type; functions expect unit quaternions unless they say otherwise.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    [[nodiscard]] static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by z degrees about Z, then x about X, then y about Y (q = qy * qx * qz).
    [[nodiscard]] static Quaternion Euler(float x, float y, float z);
    [[nodiscard]] static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The inverse of Euler, each angle in [0, 360). X is kept in [-90, 90] (as 270..360 and 0..90); at the
    // poles (X = +-90) Z is 0 and Y carries the whole turn.
    [[nodiscard]] Vector3 EulerAngles() const;

    // Rotation by angle degrees about axis (normalised here); identity for a zero axis.
    [[nodiscard]] static Quaternion AngleAxis(float angle, Vector3 axis);
    // angle in [0, 360]; axis is Right for a rotation of (nearly) 0.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Rotation whose Forward is forward and whose Up is as close to up as possible. Identity for a zero
    // forward; when up is parallel to forward, the shortest turn from Forward to forward.
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The rotation whose local axes map to these world directions (an orthonormal, left-handed basis).
    [[nodiscard]] static Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward);
    // The shortest rotation turning direction from into direction to; identity if either is zero.
    [[nodiscard]] static Quaternion FromToRotation(Vector3 from, Vector3 to);

    [[nodiscard]] static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    [[nodiscard]] static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees (0..180) between two rotations; 0 when they are equal by operator==.
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b);

    // Spherical interpolation along the shorter arc; t clamped to 0..1.
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc: cheaper than Slerp, uneven speed.
    [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta (negative turns away), never past to.
    [[nodiscard]] static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Unit length; identity for a (nearly) zero quaternion.
    [[nodiscard]] Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
[[nodiscard]] constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates the vector. Inline: the physics write-back and the transforms call it for every body and step.
[[nodiscard]] constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
    const float x = rotation.x * 2.0f, y = rotation.y * 2.0f, z = rotation.z * 2.0f;
    const float xx = rotation.x * x, yy = rotation.y * y, zz = rotation.z * z;
    const float xy = rotation.x * y, xz = rotation.x * z, yz = rotation.y * z;
    const float wx = rotation.w * x, wy = rotation.w * y, wz = rotation.w * z;
    return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
            (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
            (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
}
// Approximate, like the engine scripts expect: dot above 1 - 1e-6. q and -q (the same rotation) compare
// unequal here; use Quaternion::Angle to compare rotations.
[[nodiscard]] constexpr bool operator==(Quaternion a, Quaternion b) {
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
[[nodiscard]] constexpr bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

} // namespace engine
