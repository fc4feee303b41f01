/*
 * Builds, converts and blends rotations stored as x, y, z, w, where the parts hold the sine and
 * cosine of half the angle. Most results pass through Normalized, so rounding doesn't build up
 * over repeated use. LookRotation rests on FromBasis, or on FromToRotation when up gives no usable
 * direction. Slerp and RotateTowards both end in SlerpUnclamped, which hands nearly equal inputs
 * to LerpUnclamped. As q and -q are the same rotation, the blends flip one input when needed to
 * take the shorter way.
 */
#include "engine/core/Quaternion.h"

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// In double, so that the trigonometry is rounded to float only once, at the end.
constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// Degrees wrapped into [0, 360) as a float: a tiny negative must not round up to 360.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input: -90 stays -90 here and becomes 270 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

Quaternion Scaled(Quaternion q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A quaternion holds half angles: Euler(0, 90, 0) uses 45 degrees and gives y = w = 0.7071.
    double hx = x * kDegToRadD * 0.5, hy = y * kDegToRadD * 0.5, hz = z * kDegToRadD * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
    // The matrix formulas below hold only for unit length.
    Quaternion q = Normalized();
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Rotation matrix entries (row, column) of R = Ry * Rx * Rz that the angles come from.
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    // m10 and m11 are cos X times the sine and cosine of Z, so this root is |cos X|. Being never
    // negative, it keeps X within -90..90.
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    // atan2 rather than asin keeps X accurate near the poles.
    double ax = std::atan2(-m12, cosX);
    double ay = 0.0;
    double az = 0.0;
    if (cosX > 1e-6) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // At a pole Y and Z turn about the same line and can't be told apart. With Z taken as 0, Y
        // gets the sum or difference: X 90, Y 30, Z 10 comes back as Y 20, Z 0.
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m20 = 2.0 * (qx * qz - qw * qy);
        ay = std::atan2(-m20, m00);
    }
    return {WrapDegrees(ax * kRadToDegD), WrapDegrees(ay * kRadToDegD), WrapDegrees(az * kRadToDegD)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f)
        return Identity();
    // The angle isn't wrapped: 360 gives w = -1, the same rotation as Identity() but unequal to it
    // by operator==.
    double half = angle * kDegToRadD * 0.5;
    auto s = static_cast<float>(std::sin(half));
    return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalized();
    // Rounding can leave w just past 1, where acos and the root below would give NaN.
    double w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = static_cast<float>(2.0 * std::acos(w) * kRadToDegD);
    double s = std::sqrt(1.0 - w * w);
    // s is the sine of the half angle. Near 0 the division has no meaningful axis; this also
    // happens at w = -1, where the angle is 360.
    if (s < 1e-6) {
        axis = Vector3::Right();
        return;
    }
    axis = Vector3{q.x, q.y, q.z} / static_cast<float>(s);
}

Quaternion Quaternion::FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Shepperd's method: divide by the largest of the four candidates for stability.
    float m00 = right.x, m10 = right.y, m20 = right.z;
    float m01 = up.x, m11 = up.y, m21 = up.z;
    float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        // s is four times the component being solved for, here w. No rotation has trace 3, so s =
        // 4 and w = 1. A half turn about Up has trace -1 and takes the m11 branch with y = 1,
        // where dividing by w would fail.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f)
        return Identity();
    // The operand order sets the handedness: Up x Forward is Right. Swapped, the basis would be
    // mirrored and no longer a rotation.
    Vector3 right = Vector3::Cross(up, f);
    // Also catches a zero up. The vector isn't normalised yet, so the limit depends on up's length
    // too.
    if (right.SqrMagnitude() < 1e-12f)
        return FromToRotation(Vector3::Forward(), f);
    right.Normalize();
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f)
        return Identity();
    float cosine = Vector3::Dot(a, b);
    // Near -1 the divisor s below goes to 0, so half turns are handled apart.
    if (cosine < -1.0f + kEpsilon) {
        // Opposite directions: any axis at right angles will do.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // The directions run along Right, so that cross product vanishes; Up is then at right
        // angles to them.
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // s is twice the cosine of the half angle, which avoids any trigonometry. For Forward to Right
    // the cosine is 0, s = 1.414, and y = w = 0.707.
    float s = std::sqrt((1.0f + cosine) * 2.0f);
    return Quaternion{c.x / s, c.y / s, c.z / s, s * 0.5f}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Abs makes q and -q count as equal, and Min keeps rounding from pushing acos out of its
    // range.
    float cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // The cutoff makes angles below about 0.16 degrees read as 0.
    return cosine > 1.0f - kEpsilon ? 0.0f : std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double cosine = Dot(a, b);
    if (cosine < 0.0) {
        b = Scaled(b, -1.0f);
        cosine = -cosine;
    }
    // The sine of a tiny theta would be a poor divisor; below about 3.6 degrees of rotation the
    // straight blend is practically the same.
    if (cosine > 0.9995)
        return LerpUnclamped(a, b, t);
    double theta = std::acos(cosine);
    double sinTheta = std::sin(theta);
    // For rotations 90 degrees apart theta is 45, so t = 0.5 gives both weights 0.541.
    auto wa = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    auto wb = static_cast<float>(std::sin(t * theta) / sinTheta);
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Repeated here because Lerp comes in without the flip SlerpUnclamped makes.
    if (Dot(a, b) < 0.0f)
        b = Scaled(b, -1.0f);
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero, and lands exactly on to once the rest is too small for Angle to
    // measure.
    if (angle == 0.0f)
        return to;
    // 30 of 90 degrees gives t = 1/3. Only the upper end is limited; a negative step needs the
    // unclamped version to turn away.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalized() const {
    float magnitude = std::sqrt(Dot(*this, *this));
    if (magnitude < Mathf::Epsilon)
        return Identity();
    return Scaled(*this, 1.0f / magnitude);
}

} // namespace engine
