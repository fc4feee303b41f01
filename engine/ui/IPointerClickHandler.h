#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when press and release on the same object, without a drag taking the press over.
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
    static void Call(IPointerClickHandler& handler, PointerEventData& eventData) { handler.OnPointerClick(eventData); }

protected:
    ~IPointerClickHandler() = default;
};

} // namespace engine
