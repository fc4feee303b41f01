#pragma once

namespace engine {

// Registers what designer data of the nav room names: the scene's bake surface, modifiers and agents.
// Once at start-up, before any scene or asset loads; calling again is harmless.
void RegisterNavTypes();

} // namespace engine
