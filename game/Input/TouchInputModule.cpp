/*
 * Serves the touch controls as one input source: look and move are polled from the drag area and
 * the joystick, while button presses arrive as events and are raised again as jump and interact.
 * The button handlers live from enable to disable, but the lock subscription lives from Awake to
 * OnDestroy. _stickSwitchedOff links the two lifetimes by recording that this module, and not
 * someone else, disabled the joystick.
 */
#include "game/Input/TouchInputModule.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"
#include "game/Input/InputLocks.h"

namespace Tumblewick {

void TouchInputModule::Awake() {
    _lockSubscription = InputLocks::MovementLockChanged.Add([this](bool locked) { OnMovementLockChanged(locked); }, this);
}

// The event belongs to no instance and can outlive this module, so the handler that captured this
// must be removed here.
void TouchInputModule::OnDestroy() { InputLocks::MovementLockChanged.Remove(_lockSubscription); }

void TouchInputModule::OnEnable() {
    if (MultiEventButton* jump = _jumpButton.Get())
        jump->OnButtonDown.Add(this, &TouchInputModule::OnJumpDown);
    if (MultiEventButton* interact = _interactButton.Get())
        interact->OnButtonDown.Add(this, &TouchInputModule::OnInteractDown);
    // The lock may have changed while the module was off.
    if (InputLocks::MovementLocked() || _stickSwitchedOff)
        OnMovementLockChanged(InputLocks::MovementLocked());
}

void TouchInputModule::OnDisable() {
    if (MultiEventButton* jump = _jumpButton.Get())
        jump->OnButtonDown.Remove(this, &TouchInputModule::OnJumpDown);
    if (MultiEventButton* interact = _interactButton.Get())
        interact->OnButtonDown.Remove(this, &TouchInputModule::OnInteractDown);
}

engine::Vector2 TouchInputModule::GetLookInputVector() const {
    const DeltaTouchHandler* look = _lookInput.Get();
    return look ? look->Delta() : engine::Vector2::Zero();
}

engine::Vector2 TouchInputModule::GetMoveInputVector() const {
    const engine::VirtualJoystick* stick = _moveInput.Get();
    return stick ? stick->Direction() : engine::Vector2::Zero();
}

bool TouchInputModule::IsLookPressed() const {
    const DeltaTouchHandler* look = _lookInput.Get();
    return look && look->IsPressed();
}

void TouchInputModule::OnJumpButtonClick() { JumpEvent.Raise(); }

void TouchInputModule::OnInteractButtonClick() { InteractEvent.Raise(); }

void TouchInputModule::SetEnabledState(bool enabled) {
    if (_touchInputUIElements.empty()) {
        engine::LogError("Check TouchInputUIElements array in TouchInputModule class");
    } else {
        for (const engine::Ref<engine::GameObject>& element : _touchInputUIElements)
            if (engine::GameObject* go = element.Get())
                go->SetActive(enabled);
    }
    // Runs even when the element list is empty, so the module itself still switches.
    SetEnabled(enabled);
}

void TouchInputModule::OnMovementLockChanged(bool locked) {
    engine::VirtualJoystick* stick = _moveInput.Get();
    // While the module is off, a change is dropped and _stickSwitchedOff keeps its value. If the
    // lock ends then, the flag is still true at the next OnEnable, which calls here with false and
    // gives the joystick back.
    if (!stick || !isActiveAndEnabled())
        return;
    if (!locked) {
        // A joystick that this module did not switch off stays as it is.
        if (_stickSwitchedOff)
            stick->SetEnabled(true);
        _stickSwitchedOff = false;
        return;
    }
    // A release recentres the stick even while the finger is still down; then it ignores touches.
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        engine::PointerEventData release(events);
        engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(&stick->gameObject(), release);
    }
    stick->SetEnabled(false);
    _stickSwitchedOff = true;
}

} // namespace Tumblewick
