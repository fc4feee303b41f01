#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when a pointer goes down on this object (or a child without its own handler).
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
    static void Call(IPointerDownHandler& handler, PointerEventData& eventData) { handler.OnPointerDown(eventData); }

protected:
    ~IPointerDownHandler() = default;
};

} // namespace engine
