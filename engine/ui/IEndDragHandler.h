#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when the dragging pointer was released.
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
    static void Call(IEndDragHandler& handler, PointerEventData& eventData) { handler.OnEndDrag(eventData); }

protected:
    ~IEndDragHandler() = default;
};

} // namespace engine
