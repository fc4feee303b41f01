#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// One pointer sample for pointer-driven consumers (the UI's event system): a press or release of a real
// touch or of the mouse's left button where it happened, or where such a pointer is at the frame's end. The
// mouse's emulated touch is not listed again here.
struct PointerInfo {
    static constexpr int kMouseId = -1;
    int pointerId = kMouseId; // the finger id for touches
    Vector2 position;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool isDown = false;
    bool isTouch = false;
};

} // namespace engine
