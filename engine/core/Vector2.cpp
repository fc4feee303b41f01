/*
 * Out-of-line part of the 2D vector. Simple component work is done here, while normalising,
 * stepping, length clamping and angles are passed to the vector_ops functions that Vector3 uses
 * too.
 */
#include "engine/core/Vector2.h"

#include "engine/core/Mathf.h"
#include "engine/core/VectorOps.h"

#include <cassert>

namespace engine {

float& Vector2::operator[](int index) {
    assert(index >= 0 && index < 2);
    return index == 0 ? x : y;
}

float Vector2::operator[](int index) const {
    assert(index >= 0 && index < 2);
    return index == 0 ? x : y;
}

float Vector2::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector2 Vector2::Normalized() const {
    return vector_ops::Normalized(*this);
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

// Clamping t to 0..1 keeps the result between a and b; LerpUnclamped can go beyond them.
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}

Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    return vector_ops::ClampMagnitude(vector, maxLength);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return vector_ops::Angle(from, to);
}

// The 2D cross product supplies the sign: (1, 0) to (0, 1) gives 1 * 1 - 0 * 0 = 1, so +90;
// swapped, it gives -90.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

} // namespace engine
