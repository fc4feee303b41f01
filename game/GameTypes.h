#pragma once

namespace Tumblewick {

// Registers every game class and enum that designer data names. Call once at start-up, before the first
// scene or asset loads; calling again is harmless.
void RegisterGameTypes();

} // namespace Tumblewick
