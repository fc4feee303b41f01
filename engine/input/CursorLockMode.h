#pragma once

namespace engine {

// Locked: hidden, held in the window's centre, only mouse deltas move. Confined: kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

} // namespace engine
