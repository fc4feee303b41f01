/*
 * Counts nested movement locks and raises the event only on the 0 to 1 and 1 to 0 steps.
 */
#include "game/Input/InputLocks.h"

#include <limits>

namespace Tumblewick {

void InputLocks::LockMovement() {
    const bool wasUnlocked = _movementLockCount == 0;
    // Stops at the int32_t maximum, where another increment would overflow.
    if (_movementLockCount < std::numeric_limits<int32_t>::max())
        ++_movementLockCount;
    if (wasUnlocked)
        MovementLockChanged.Raise(true);
}

void InputLocks::UnlockMovement() {
    if (_movementLockCount <= 0) {
        _movementLockCount = 0;
        return;
    }
    const bool wasLast = _movementLockCount == 1;
    --_movementLockCount;
    if (wasLast)
        MovementLockChanged.Raise(false);
}

} // namespace Tumblewick
