#pragma once

namespace engine {

// Interpolate shows each frame a pose between the last two physics steps instead of the last step's pose.
enum class RigidbodyInterpolation { None, Interpolate };

} // namespace engine
