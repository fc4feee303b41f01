#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// A 4x4 transform, column-major so m can go to glUniformMatrix4fv as it is (transpose = GL_FALSE).
// Element (row, col) is m[col * 4 + row]; points are column vectors: M * p.
// Default-constructed it is all zeros; use Identity() for a neutral transform.
struct Matrix4x4 {
    float m[16] = {};

    [[nodiscard]] static constexpr Matrix4x4 Zero() { return {}; }
    [[nodiscard]] static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    // Translation * rotation * scale: scales first, then rotates, then moves.
    [[nodiscard]] static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    [[nodiscard]] static Matrix4x4 Translate(Vector3 offset);
    [[nodiscard]] static Matrix4x4 Rotate(Quaternion rotation);
    [[nodiscard]] static Matrix4x4 Scale(Vector3 scale);
    // GL clip space (z in -w..w) for a view space that looks down -Z, as glFrustum. fov is vertical, degrees.
    // The renderer flips Z when it turns a camera's pose into a view matrix.
    [[nodiscard]] static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // GL clip space, as glOrtho.
    [[nodiscard]] static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                         float zFar);
    // The pose (object to world) of something at from whose Forward points at to, Up towards up: the same
    // rotation as Quaternion::LookRotation. Not a view matrix: its inverse (with Z flipped) is one.
    [[nodiscard]] static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // The all-zero matrix when this one is singular (determinant exactly 0).
    [[nodiscard]] Matrix4x4 Inverse() const;
    [[nodiscard]] Matrix4x4 Transpose() const;
    [[nodiscard]] float Determinant() const;

    // row, col in 0..3; out of range is a programming error (asserted).
    [[nodiscard]] float& operator()(int row, int col);
    [[nodiscard]] float operator()(int row, int col) const;
    [[nodiscard]] Vector4 GetColumn(int col) const;
    [[nodiscard]] Vector4 GetRow(int row) const;
    void SetColumn(int col, Vector4 value);
    void SetRow(int row, Vector4 value);
    [[nodiscard]] Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The rotation of an orthogonal (possibly scaled) transform.
    [[nodiscard]] Quaternion Rotation() const;
    [[nodiscard]] const float* Data() const { return m; }

    // Full projective transform with the divide by w (for projections).
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform: ignores the bottom row, no divide. The fast path for TRS matrices.
    [[nodiscard]] Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Rotation and scale only, no translation (directions, normals of uniformly scaled objects).
    [[nodiscard]] Vector3 MultiplyVector(Vector3 vector) const;
};

[[nodiscard]] Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
[[nodiscard]] Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Approximate, column by column as Vector4 ==.
[[nodiscard]] bool operator==(const Matrix4x4& a, const Matrix4x4& b);
[[nodiscard]] inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

} // namespace engine
