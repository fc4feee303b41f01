#pragma once

// Internal to engine/physics. The one place where engine space meets Bullet space.
// The engine is left-handed (X right, Y up, Z forward); Bullet is right-handed. Mirroring Z maps one onto the
// other: points and plain vectors flip z; a mirror also reverses the sense of every turn, so rotations and
// axial vectors (angular velocity, torque) flip x and y instead.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

[[nodiscard]] inline btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, -v.z); }
[[nodiscard]] inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), -v.z()}; }

[[nodiscard]] inline btVector3 AxialToBullet(Vector3 v) { return btVector3(-v.x, -v.y, v.z); }
[[nodiscard]] inline Vector3 AxialFromBullet(const btVector3& v) { return {-v.x(), -v.y(), v.z()}; }

[[nodiscard]] inline btQuaternion ToBullet(Quaternion q) { return btQuaternion(-q.x, -q.y, q.z, q.w); }
[[nodiscard]] inline Quaternion FromBullet(const btQuaternion& q) { return {-q.x(), -q.y(), q.z(), q.w()}; }

[[nodiscard]] inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Sizes along the three axes keep their signs: the mirror only turns Z around.
[[nodiscard]] inline btVector3 ExtentsToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }

} // namespace engine::physics_detail
