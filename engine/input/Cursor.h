#pragma once

#include "engine/input/CursorLockMode.h"

namespace engine {

// The mouse cursor of the current World's input system; the window applies it after every event pump.
// Without an input system the settings are ignored and read as unlocked and visible.
class Cursor {
public:
    [[nodiscard]] static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    [[nodiscard]] static bool visible();
    static void SetVisible(bool visible);
    // Mouse look by dragging outside the UI (see InputSystem::SetCaptureOnDrag).
    static void SetCaptureOnDrag(bool on);
    // A drag holds the cursor for looking right now.
    [[nodiscard]] static bool captured();
};

} // namespace engine
