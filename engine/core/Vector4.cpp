/*
 * Implements the Vector4 operations that need a square root, Mathf or an index check; the
 * length-based ones forward to the templates in vector_ops.
 */
#include "engine/core/Vector4.h"

#include "engine/core/Mathf.h"
#include "engine/core/VectorOps.h"

#include <cassert>

namespace engine {

float& Vector4::operator[](int index) {
    assert(index >= 0 && index < 4);
    // Pointers rather than copies, so the returned reference reaches the member itself: v[2] = 5
    // changes z.
    float* components[] = {&x, &y, &z, &w};
    return *components[index];
}

float Vector4::operator[](int index) const {
    assert(index >= 0 && index < 4);
    const float components[] = {x, y, z, w};
    return components[index];
}

float Vector4::Magnitude() const {
    return std::sqrt(SqrMagnitude());
}

Vector4 Vector4::Normalized() const {
    return vector_ops::Normalized(*this);
}

float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).Magnitude();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    // Clamping comes first, so t = 1.5 acts as 1 and the result stays between a and b.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

// Stops at target instead of overshooting; a negative maxDistanceDelta moves away from it.
Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 vector, Vector4 onNormal) {
    return vector_ops::Project(vector, onNormal);
}

} // namespace engine
