#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

// One thing the player did, as the window's event pump or the input script reports it. Positions are
// pixels from the bottom-left corner of the drawable area.
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseDown,   // button, position
        MouseUp,     // button, position
        MouseMove,   // position, delta (relative motion; the delta still counts while the cursor is locked)
        Scroll,      // delta (x right, y away from the player)
        TouchDown,   // fingerId, position
        TouchMove,   // fingerId, position
        TouchUp,     // fingerId, position
        TouchCancel, // fingerId
        FocusLost,   // every key and button is released
    };
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0; // 0 left, 1 right, 2 middle
    int fingerId = 0;
    Vector2 position;
    Vector2 delta;
};

} // namespace engine
