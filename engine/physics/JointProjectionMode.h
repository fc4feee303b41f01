#pragma once

namespace engine {

// PositionAndRotation snaps a body back when the solver lets its joint drift too far.
enum class JointProjectionMode { None = 0, PositionAndRotation = 1 };

} // namespace engine
