#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

// One pointer as the UI sees it at one moment of a frame: a press, a release, or where the frame leaves it.
// A tap shorter than a frame comes as its press and then its release, or as one sample with both edges set.
struct PointerSample {
    int pointerId = 0;
    Vector2 position;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool isDown = false;
    // Touches leave (exit) when lifted and have no hover; the mouse keeps hovering.
    bool isTouch = true;
    PointerEventData::InputButton button = PointerEventData::InputButton::Left;
};

// Where the UI's event system reads pointers from: the input system's touches and mouse, or a script.
class IPointerInput {
public:
    virtual ~IPointerInput() = default;
    // Fills `out` (already cleared, capacity kept) with this frame's pointer samples in the order they
    // happened; a pointer may come more than once (each press and release with the position it happened at).
    // Called once per frame from the UI's input step, after the input system has updated.
    virtual void Poll(std::vector<PointerSample>& out) = 0;
};

} // namespace engine
