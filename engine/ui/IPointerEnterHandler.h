#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when the pointer moved onto this object or one of its children.
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
    static void Call(IPointerEnterHandler& handler, PointerEventData& eventData) { handler.OnPointerEnter(eventData); }

protected:
    ~IPointerEnterHandler() = default;
};

} // namespace engine
