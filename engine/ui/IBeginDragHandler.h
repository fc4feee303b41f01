#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when the pressed pointer moved past the drag threshold.
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
    static void Call(IBeginDragHandler& handler, PointerEventData& eventData) { handler.OnBeginDrag(eventData); }

protected:
    ~IBeginDragHandler() = default;
};

} // namespace engine
