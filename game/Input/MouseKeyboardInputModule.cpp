/*
 * Polls the engine's input state: axes when a getter is called, the jump key in Update.
 */
#include "game/Input/MouseKeyboardInputModule.h"

#include "engine/input/Input.h"

namespace Tumblewick {

engine::Vector2 MouseKeyboardInputModule::GetLookInputVector() const {
    return {engine::Input::GetAxisRaw(_mouseXInput), engine::Input::GetAxisRaw(_mouseYInput)};
}

engine::Vector2 MouseKeyboardInputModule::GetMoveInputVector() const {
    // Passed on as read: a diagonal such as (1, 1) is not shortened here.
    return {engine::Input::GetAxisRaw(_horizontalInput), engine::Input::GetAxisRaw(_verticalInput)};
}

void MouseKeyboardInputModule::Update() {
    if (engine::Input::GetKeyDown(_jumpKey))
        JumpEvent.Raise();
}

} // namespace Tumblewick
