#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <string_view>

namespace engine {

class InputSystem;

// Game code's view of the current World's input system; reads as "nothing pressed" when there is none.
// The state is the same for the whole frame (it changes only in the input step at the frame's start).
class Input {
public:
    [[nodiscard]] static InputSystem* System();

    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);
    [[nodiscard]] static bool anyKey();
    [[nodiscard]] static bool anyKeyDown();
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner.
    [[nodiscard]] static Vector2 mousePosition();
    [[nodiscard]] static Vector2 mouseScrollDelta();
    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static float GetAxis(std::string_view name);
    [[nodiscard]] static float GetAxisRaw(std::string_view name);
    static void ResetInputAxes();
};

} // namespace engine
