#pragma once

#include "engine/core/Vector2.h"

namespace engine {

// One pointer for pointer-driven consumers (the UI's event system): each real touch, and the mouse with
// its left button. The mouse's emulated touch is not listed again here.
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
