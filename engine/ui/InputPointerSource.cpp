/*
 * Copies the input system's pointers into UI samples, one for one and in the same order. The
 * button is not copied, so it keeps its default, Left.
 */
#include "engine/ui/InputPointerSource.h"

#include "engine/input/InputSystem.h"

namespace engine {

void InputPointerSource::Poll(std::vector<PointerSample>& out) {
    for (const PointerInfo& p : _input.Pointers()) {
        PointerSample s;
        s.pointerId = p.pointerId;
        s.position = p.position;
        s.pressedThisFrame = p.pressedThisFrame;
        s.releasedThisFrame = p.releasedThisFrame;
        s.isDown = p.isDown;
        s.isTouch = p.isTouch;
        out.push_back(s);
    }
}

} // namespace engine
