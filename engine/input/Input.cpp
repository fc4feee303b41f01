/*
 * Answers input queries by forwarding them to the InputSystem of the current World. The system is
 * looked up anew on every call and no pointer is kept, so the answers follow a change of World. A
 * missing World and a World without an input system are treated alike: getters return false or
 * zero.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputSystem* Input::System() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSystem<InputSystem>() : nullptr;
}

bool Input::GetKey(KeyCode key) {
    return System() && System()->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return System() && System()->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return System() && System()->GetKeyUp(key);
}
bool Input::anyKey() {
    return System() && System()->anyKey();
}
bool Input::anyKeyDown() {
    return System() && System()->anyKeyDown();
}
bool Input::GetMouseButton(int button) {
    return System() && System()->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return System() && System()->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return System() && System()->GetMouseButtonUp(button);
}
Vector2 Input::mousePosition() {
    return System() ? System()->mousePosition() : Vector2::Zero();
}
Vector2 Input::mouseScrollDelta() {
    return System() ? System()->mouseScrollDelta() : Vector2::Zero();
}
int Input::touchCount() {
    return System() ? System()->touchCount() : 0;
}
// Without a system the result is marked Ended, so a caller that tests the phase does not take it
// for a finger that is still down.
Touch Input::GetTouch(int index) {
    return System() ? System()->GetTouch(index) : Touch{.phase = TouchPhase::Ended};
}
float Input::GetAxis(std::string_view name) {
    return System() ? System()->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    return System() ? System()->GetAxisRaw(name) : 0.0f;
}

// Has no result to fall back on, so without a system the call does nothing.
void Input::ResetInputAxes() {
    if (InputSystem* s = System())
        s->ResetInputAxes();
}

} // namespace engine
