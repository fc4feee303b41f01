#pragma once

#include "engine/core/Event.h"

#include <cstdint>

namespace Tumblewick {

// The game-wide movement lock: while any lock is held, walking input reads as zero. Locks nest, so each
// LockMovement must be paired with one UnlockMovement; an unlock with no lock held does nothing.
// Main thread only.
class InputLocks {
public:
    // Raised with true when the first lock is taken and with false when the last one is released.
    static inline engine::Event<bool> MovementLockChanged;

    static void LockMovement();
    static void UnlockMovement();
    [[nodiscard]] static bool MovementLocked() { return _movementLockCount > 0; }
    [[nodiscard]] static int32_t LockCount() { return _movementLockCount; }

    // Back to no lock, without raising anything; for tests and a fresh game session.
    static void ResetForTests() { _movementLockCount = 0; }

private:
    static inline int32_t _movementLockCount = 0;
};

} // namespace Tumblewick
