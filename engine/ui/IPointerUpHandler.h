#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when the pointer that went down on this object was released, wherever it is now.
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
    static void Call(IPointerUpHandler& handler, PointerEventData& eventData) { handler.OnPointerUp(eventData); }

protected:
    ~IPointerUpHandler() = default;
};

} // namespace engine
