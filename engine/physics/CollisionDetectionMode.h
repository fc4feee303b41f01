#pragma once

namespace engine {

// Discrete tests poses at the step only; the continuous kinds sweep fast bodies so they do not tunnel.
// All continuous kinds map onto the same swept-sphere test.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

} // namespace engine
