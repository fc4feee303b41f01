#pragma once

#include "engine/core/Mathf.h"

#include <cmath>

// Length-based algorithms shared by Vector2, Vector3 and Vector4, written once for any of them.
// Included only by their .cpp files.
namespace engine::vector_ops {

template <class V>
V Normalized(V v) {
    float magnitude = std::sqrt(v.SqrMagnitude());
    return magnitude > V::kEpsilon ? v / magnitude : V{};
}

template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    V toTarget = target - current;
    float sqrDistance = toTarget.SqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(V vector, float maxLength) {
    float sqrMagnitude = vector.SqrMagnitude();
    if (sqrMagnitude <= maxLength * maxLength)
        return vector;
    return vector / std::sqrt(sqrMagnitude) * maxLength;
}

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
template <class V>
float Angle(V from, V to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < V::kEpsilonNormalSqrt)
        return 0.0f;
    float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

// Zero when onNormal is (nearly) zero.
template <class V>
V Project(V vector, V onNormal) {
    float sqrMagnitude = V::Dot(onNormal, onNormal);
    if (sqrMagnitude < Mathf::Epsilon)
        return V{};
    return onNormal * (V::Dot(vector, onNormal) / sqrMagnitude);
}

} // namespace engine::vector_ops
