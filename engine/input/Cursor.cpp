/*
 * Forwards each cursor query and setting to the input system, looked up afresh on every call, so
 * no cursor state is kept here.
 */
#include "engine/input/Cursor.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

CursorLockMode Cursor::lockState() {
    InputSystem* s = Input::System();
    return s ? s->cursorLockState() : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    // A mode set before an input system exists is dropped, not remembered for later.
    if (InputSystem* s = Input::System())
        s->SetCursorLockState(mode);
}

bool Cursor::visible() {
    InputSystem* s = Input::System();
    return s ? s->cursorVisible() : true;
}

void Cursor::SetVisible(bool visible) {
    if (InputSystem* s = Input::System())
        s->SetCursorVisible(visible);
}

void Cursor::SetCaptureOnDrag(bool on) {
    if (InputSystem* s = Input::System())
        s->SetCaptureOnDrag(on);
}

bool Cursor::captured() {
    InputSystem* s = Input::System();
    // Without a system, && stops at the null pointer and gives false.
    return s && s->cursorCaptured();
}

} // namespace engine
