#pragma once

namespace engine {

class PointerEventData;

// Mixin for a component: called when a press landed on a drag handler; the drag may follow (reset velocities here).
// The event system finds it on the hit object or its nearest ancestor that has one; disabled
// components are skipped. Main thread, inside the UI's input step.
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
    static void Call(IInitializePotentialDragHandler& handler, PointerEventData& eventData) { handler.OnInitializePotentialDrag(eventData); }

protected:
    ~IInitializePotentialDragHandler() = default;
};

} // namespace engine
