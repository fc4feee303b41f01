#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace engine {

class EventSystem;

// What a pointer handler is told: where the pointer is and what it has pressed, dragged and entered.
// One instance lives per pointer inside the EventSystem and is handed to every handler by reference;
// a handler that wants to keep a value copies it. Positions are screen pixels (x right, y up).
// A fresh instance (the synthetic release the movement lock sends to the joystick) starts at zero.
class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : eventSystem(eventSystem) {}

    EventSystem* eventSystem = nullptr;
    // Touches count from 0; the mouse is -1.
    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    float clickTime = 0.0f; // unscaled time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    // Drag starts only after the pointer moved the event system's threshold; handlers of the potential
    // drag may turn that off (sliders do).
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;
    // The object that received the press (or would take the click).
    Ref<GameObject> pointerPress;
    // The object the pointer went down on, whether or not it handled the press.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects the pointer is inside of, from the entered one up to the root.
    std::vector<Ref<GameObject>> hovered;

    [[nodiscard]] bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    // A handler marks the event used to tell others it was dealt with.
    void Use() { _used = true; }
    [[nodiscard]] bool used() const { return _used; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

} // namespace engine
