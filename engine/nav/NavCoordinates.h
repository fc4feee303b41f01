#pragma once

#include "engine/core/Vector3.h"

// The one place where engine vectors cross into Recast/Detour and back. Both are Y-up and Recast takes its
// walkable side from the same normal formula the engine uses (cross(b - a, c - a)), so a triangle wound
// clockwise seen from its front (the engine's front-face rule) keeps its front side up: positions pass
// through unchanged, axis for axis. Used by the nav room's .cpp files only.
namespace engine::nav_detail {

inline void ToRecast(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

[[nodiscard]] inline Vector3 FromRecast(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace engine::nav_detail
