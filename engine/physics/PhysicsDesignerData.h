#pragma once

namespace engine {

// Registers what designer data of the physics room names: rigid bodies, colliders, configurable joints,
// physics material assets and their enums. Once at start-up, before any scene or asset loads; calling again
// is harmless.
void RegisterPhysicsTypes();

} // namespace engine
