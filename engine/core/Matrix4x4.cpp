/*
 * Builds, combines, inverts and applies 4x4 transforms held in one column-major array of 16
 * floats. TRS composes a pose on top of Rotate, and Translate, Scale and LookAt call it with
 * neutral values for the parts they leave out. The accessors turn a row and column into an array
 * index, but Inverse, MultiplyVector and the matrix-vector product index the array directly, so a
 * change of layout has to reach those as well. Operations that return a matrix fill a fresh one
 * and leave their operands untouched.
 */
#include "engine/core/Matrix4x4.h"

#include "engine/core/Mathf.h"

#include <cassert>
#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right,
    // without a full product. Column 0 is where the local X axis lands, so scale.x = 2 doubles
    // that axis before it is turned. Scaling rows instead would stretch along the parent's axes.
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    return TRS(offset, Quaternion::Identity(), Vector3::One());
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r = Identity();
    // Each column is the image of one basis axis under q. The zero w keeps the bottom row of the
    // identity intact, so the result stays affine.
    r.SetColumn(0, Vector4(q * Vector3::Right(), 0.0f));
    r.SetColumn(1, Vector4(q * Vector3::Up(), 0.0f));
    r.SetColumn(2, Vector4(q * Vector3::Forward(), 0.0f));
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::Zero(), Quaternion::Identity(), scale);
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Half the field of view sets the scale: 90 degrees gives tan(45) = 1 and a focal of 1. The
    // angle must lie strictly between 0 and 180 degrees, and aspect, the width over the height,
    // must not be 0.
    float focal = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = focal / aspect;
    r(1, 1) = focal;
    // These two terms send the near plane to -1 and the far plane to 1 after the divide by w. With
    // zNear = 1 and zFar = 3 they are -2 and -3: z = -1 gives 2 - 3 = -1 over w = 1, and z = -3
    // gives 6 - 3 = 3 over w = 3. Equal planes would make depth 0.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Copies -z into w, which makes distant things smaller. Element (3, 3) has to stay 0 for that,
    // so this matrix starts from zeros and not from Identity.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from Identity keeps w at 1, so no perspective divide takes effect. Each axis is
    // scaled and then shifted onto -1..1: with left = 0 and right = 4 the scale is 0.5 and the
    // shift -1, so 0 goes to -1 and 4 to 1. Opposite bounds must differ.
    Matrix4x4 r = Identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion (adjugate / determinant), in double so near-singular transforms keep their digits.
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
    double inv[16];
    // Each entry is a signed 3x3 minor, already stored in its transposed place. The same formulas
    // serve row-major and column-major arrays, because the inverse of a transpose is the transpose
    // of the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first column of this matrix times the first row of the adjugate, so the determinant
    // costs no new minors.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // Only an exact 0 counts as singular, and r is still all zeros at this point. A tiny
    // determinant goes on to the division and can give very large elements.
    if (det == 0.0)
        return r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(col, row) = (*this)(row, col);
    return r;
}

float Matrix4x4::Determinant() const {
    // Laplace expansion along the first row over 3x3 minors.
    auto minor = [this](int skipCol) {
        // Collects the three columns that remain, in ascending order: skipCol = 1 gives 0, 2, 3.
        // The signs in the expansion depend on that order.
        int c[3];
        for (int i = 0, k = 0; i < 4; ++i)
            if (i != skipCol)
                c[k++] = i;
        const Matrix4x4& s = *this;
        return static_cast<double>(s(1, c[0])) * (s(2, c[1]) * s(3, c[2]) - s(2, c[2]) * s(3, c[1])) -
               static_cast<double>(s(1, c[1])) * (s(2, c[0]) * s(3, c[2]) - s(2, c[2]) * s(3, c[0])) +
               static_cast<double>(s(1, c[2])) * (s(2, c[0]) * s(3, c[1]) - s(2, c[1]) * s(3, c[0]));
    };
    double det = 0.0;
    for (int col = 0; col < 4; ++col)
        det += (col % 2 == 0 ? 1.0 : -1.0) * (*this)(0, col) * minor(col);
    return static_cast<float>(det);
}

float& Matrix4x4::operator()(int row, int col) {
    // The assert matters because a bad row can still fall inside the array: row 4 of column 0
    // would be m[4], the top of column 1.
    assert(row >= 0 && row < 4 && col >= 0 && col < 4);
    return m[col * 4 + row];
}

float Matrix4x4::operator()(int row, int col) const {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4);
    return m[col * 4 + row];
}

Vector4 Matrix4x4::GetColumn(int col) const {
    return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
}

Vector4 Matrix4x4::GetRow(int row) const {
    return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

void Matrix4x4::SetColumn(int col, Vector4 value) {
    for (int row = 0; row < 4; ++row)
        (*this)(row, col) = value[row];
}

void Matrix4x4::SetRow(int row, Vector4 value) {
    for (int col = 0; col < 4; ++col)
        (*this)(row, col) = value[col];
}

Quaternion Matrix4x4::Rotation() const {
    // Normalising the columns strips the scale and leaves the directions of the axes.
    Vector3 right = GetColumn(0).ToVector3().Normalized();
    Vector3 up = GetColumn(1).ToVector3().Normalized();
    Vector3 forward = GetColumn(2).ToVector3().Normalized();
    // A mirrored transform has no pure rotation; take the one with the X axis flipped.
    if (Vector3::Dot(Vector3::Cross(up, forward), right) < 0.0f)
        right = -right;
    // FromBasis gets a right-way-round basis even for a mirrored input. A scale of (1, -1, 1)
    // arrives as X, -Y, Z, and flipping the first axis makes it -X, -Y, Z, a half turn about Z.
    return Quaternion::FromBasis(right, up, forward);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // The resulting w must not be 0. Under a Perspective matrix w is -z, so a point with z = 0
    // does not qualify.
    return r.ToVector3() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return MultiplyVector(p) + GetPosition();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            // Row of a times column of b, so the product applies b first and a second. The sum
            // goes to a separate matrix, so a and b may be the same object.
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    // A sum of the columns weighted by v. The last column holds the translation, so w = 1 moves a
    // point and w = 0 leaves a direction unmoved.
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int col = 0; col < 4; ++col)
        if (a.GetColumn(col) != b.GetColumn(col))
            return false;
    return true;
}

} // namespace engine
