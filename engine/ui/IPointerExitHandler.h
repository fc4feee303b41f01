#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when the pointer left this object and its children (a lifted touch leaves too).
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
    static void Call(IPointerExitHandler& handler, PointerEventData& eventData) { handler.OnPointerExit(eventData); }

protected:
    ~IPointerExitHandler() = default;
};

} // namespace engine
