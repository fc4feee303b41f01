#pragma once

namespace engine {

// How AddForce interprets its vector: Force and Impulse respect the mass, Acceleration and
// VelocityChange ignore it. Force and Acceleration act over the next step; the other two at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

} // namespace engine
