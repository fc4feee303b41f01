/*
 * Keeps a list of simulated pointers, one entry per id, that code edits between polls. Press,
 * MoveTo and Release change the entries; Poll hands out copies, then resets the one-frame flags
 * and drops lifted touches.
 */
#include "engine/ui/ScriptedPointerInput.h"

#include <algorithm>

namespace engine {

PointerSample* ScriptedPointerInput::Find(int pointerId) {
    for (PointerSample& p : _pointers)
        if (p.pointerId == pointerId)
            return &p;
    return nullptr;
}

bool ScriptedPointerInput::HasPointer(int pointerId) const {
    return std::any_of(_pointers.begin(), _pointers.end(), [&](const PointerSample& p) { return p.pointerId == pointerId; });
}

void ScriptedPointerInput::Press(Vector2 position, int pointerId, bool isTouch) {
    PointerSample* p = Find(pointerId);
    // Find points into `_pointers`, so its result holds only until the next insert or erase.
    if (!p) {
        p = &_pointers.emplace_back();
        p->pointerId = pointerId;
    }
    p->position = position;
    p->isTouch = isTouch;
    p->isDown = true;
    p->pressedThisFrame = true;
}

void ScriptedPointerInput::MoveTo(Vector2 position, int pointerId) {
    if (PointerSample* p = Find(pointerId))
        p->position = position;
    else {
        // A mouse that only hovers.
        PointerSample& hover = _pointers.emplace_back();
        hover.pointerId = pointerId;
        hover.position = position;
        hover.isTouch = false;
    }
}

void ScriptedPointerInput::Release(int pointerId) {
    // A second Release, or one on a hovering mouse, finds isDown false and reports nothing.
    if (PointerSample* p = Find(pointerId); p && p->isDown) {
        p->isDown = false;
        p->releasedThisFrame = true;
    }
}

void ScriptedPointerInput::Release(Vector2 position, int pointerId) {
    MoveTo(position, pointerId);
    Release(pointerId);
}

void ScriptedPointerInput::Tap(Vector2 position, int pointerId) {
    Press(position, pointerId);
    Release(pointerId);
}

void ScriptedPointerInput::Poll(std::vector<PointerSample>& out) {
    // Copying comes before the flags are cleared, so a Tap arrives as one sample with both flags
    // set and isDown false.
    out.insert(out.end(), _pointers.begin(), _pointers.end());
    for (PointerSample& p : _pointers) {
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
    }
    // Lifted touches are gone; the mouse stays to hover.
    std::erase_if(_pointers, [](const PointerSample& p) { return p.isTouch && !p.isDown; });
}

} // namespace engine
