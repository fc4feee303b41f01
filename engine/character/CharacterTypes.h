#pragma once

namespace engine {

// Registers what designer data of the character room names: the motor and its controller.
// Once at start-up, before any scene or asset loads; calling again is harmless.
void RegisterCharacterTypes();

} // namespace engine
