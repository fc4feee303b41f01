#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/TouchPhase.h"

namespace engine {

// One finger in the current frame. Positions are pixels from the bottom-left corner. A touch that ended
// (or was cancelled) is reported for exactly one frame with that phase.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    // Down and up inside one frame: phase is Ended and this is set, so a tap is never lost.
    bool beganThisFrame = false;
};

} // namespace engine
