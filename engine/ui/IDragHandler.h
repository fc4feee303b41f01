#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called on each frame the dragging pointer is processed, after the drag began.
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
    static void Call(IDragHandler& handler, PointerEventData& eventData) { handler.OnDrag(eventData); }

protected:
    ~IDragHandler() = default;
};

} // namespace engine
