/*
 * Out-of-line part of the 3D vector. Shared operations go to vector_ops, while plane projection,
 * reflection, signed angles and the damped spring are worked out here. SmoothDamp keeps its state
 * in the caller's velocity, which must be passed back on the next call.
 */
#include "engine/core/Vector3.h"

#include "engine/core/Mathf.h"
#include "engine/core/VectorOps.h"

#include <cassert>

namespace engine {

float& Vector3::operator[](int index) {
    assert(index >= 0 && index < 3);
    return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3::operator[](int index) const {
    assert(index >= 0 && index < 3);
    return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector3 Vector3::Normalized() const {
    return vector_ops::Normalized(*this);
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    return vector_ops::ClampMagnitude(vector, maxLength);
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    return vector_ops::Project(vector, onNormal);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    float sqrMagnitude = Dot(planeNormal, planeNormal);
    if (sqrMagnitude < Mathf::Epsilon)
        return vector;
    // Dividing by the squared length lets planeNormal have any length: (3, 4, 0) with normal (0,
    // 2, 0) loses 8 / 4 = 2 normals and becomes (3, 0, 0).
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMagnitude);
}

// Expects a unit normal, as nothing is normalised here: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return vector_ops::Angle(from, to);
}

// The axis decides only the sign; the size is the full angle between the vectors, not the angle
// around the axis.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The same spring as Mathf::SmoothDamp on the whole vector: the speed limit is on the length, and the
    // overshoot test is along the path, so the motion stays on a straight line.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) and stays within 0..1 for any x >= 0, so long frames remain stable.
    // With smoothTime 0.2 and deltaTime 0.02, x is 0.2 and decay about 0.819.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // An offset that is too long is shortened, and the spring then aims at a nearer point on the
    // same line.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 limitedTarget = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;
    // A positive product means the output lies beyond the real target as seen from current, so it
    // snaps there and drops the velocity that would carry it further.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = Zero();
    }
    return output;
}

} // namespace engine
