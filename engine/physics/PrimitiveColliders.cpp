/*
 * Turns box, sphere and capsule settings plus a transform scale into Bullet shapes and volumes.
 * Setters replace a negative size by its absolute value, store it and then call ShapeChanged();
 * the scale enters later, as an argument of BuildShape and Volume. Shapes get a lower size limit
 * so that a zero size still gives a usable shape, while box and sphere volumes are computed
 * without that limit.
 */
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

// Bullet keeps a margin around shapes; a tiny shape still needs room for it.
constexpr float kMinExtent = 0.001f;

float Largest(Vector3 v) { return std::max({v.x, v.y, v.z}); }

// Designer data may carry a sign by mistake; the size is what was meant.
float NonNegative(const Collider& collider, const char* type, const char* field, float value) {
    // Zero passes without a message, so a flat or empty collider is allowed here; BuildShape deals
    // with it.
    if (value >= 0.0f)
        return value;
    LogError(std::string(type) + " on '" + collider.Name() + "': " + field +
             " must not be negative; its absolute value is used.");
    return -value;
}

} // namespace

void BoxCollider::SetSize(Vector3 size) {
    _size = Vector3(NonNegative(*this, "BoxCollider", "size.x", size.x), NonNegative(*this, "BoxCollider", "size.y", size.y),
                    NonNegative(*this, "BoxCollider", "size.z", size.z));
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) const {
    // Bullet's box takes half extents. A size of 0.2 at scale 1 gives 0.1 per axis and, further
    // down, a margin of min(0.04, 0.2 * 0.1) = 0.02.
    const Vector3 half = Vector3::Scale(_size, scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(physics_detail::ExtentsToBullet(
        Vector3(std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent))));
    // The default margin would round a small box's edges; keep it well inside the box.
    shape->setMargin(std::min(0.04f, 0.2f * std::max(kMinExtent, std::min({half.x, half.y, half.z}))));
    return shape;
}

float BoxCollider::Volume(Vector3 scale) const {
    const Vector3 s = Vector3::Scale(_size, scale);
    return s.x * s.y * s.z;
}

void SphereCollider::SetRadius(float radius) {
    _radius = NonNegative(*this, "SphereCollider", "radius", radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) const {
    // A sphere cannot follow an uneven scale, so the largest axis decides: radius 0.5 at scale (1,
    // 3, 2) becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(_radius * Largest(scale), kMinExtent));
}

float SphereCollider::Volume(Vector3 scale) const {
    const float r = _radius * Largest(scale);
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = NonNegative(*this, "CapsuleCollider", "radius", radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = NonNegative(*this, "CapsuleCollider", "height", height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // A rejected direction leaves the collider untouched, which keeps _direction a valid index for
    // Dimensions.
    if (direction < 0 || direction > 2) {
        LogError("CapsuleCollider on '" + Name() + "': direction must be 0, 1 or 2, not " +
                 std::to_string(direction) + "; kept " + std::to_string(_direction) + ".");
        return;
    }
    _direction = direction;
    ShapeChanged();
}

// _height includes both round caps, while Bullet wants only the straight part between the cap
// centres. Height 2 and radius 0.5 at scale 1 leave a cylinder of 1; height 1 and radius 1 would
// leave -1, so the clamp turns the capsule into a sphere of radius 1.
void CapsuleCollider::Dimensions(Vector3 scale, float& radius, float& cylinder) const {
    const float along = scale[_direction];
    // The modulo picks the two axes beside _direction: for 2 they are 0 and 1.
    const float across = std::max(scale[(_direction + 1) % 3], scale[(_direction + 2) % 3]);
    radius = std::max(_radius * across, kMinExtent);
    cylinder = std::max(0.0f, _height * along - 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) const {
    float radius = 0.0f;
    float cylinder = 0.0f;
    Dimensions(scale, radius, cylinder);
    switch (_direction) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    // Direction 1 lands here, as Bullet's plain capsule stands along Y.
    default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

float CapsuleCollider::Volume(Vector3 scale) const {
    float radius = 0.0f;
    float cylinder = 0.0f;
    Dimensions(scale, radius, cylinder);
    const float pi = std::numbers::pi_v<float>;
    return pi * radius * radius * cylinder + 4.0f / 3.0f * pi * radius * radius * radius;
}

} // namespace engine
