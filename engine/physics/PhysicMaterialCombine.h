#pragma once

namespace engine {

// How two colliders' friction or bounciness combine. When the two differ, the later kind in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

} // namespace engine
