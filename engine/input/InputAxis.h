#pragma once

#include "engine/input/KeyCode.h"

#include <string>

namespace engine {

// A named axis in -1..1 (keys) or in mouse units (mouse motion and wheel).
struct InputAxis {
    enum class Source { Keys, MouseX, MouseY, MouseWheel };
    std::string name;
    Source source = Source::Keys;
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    // Keys: units per second towards the pressed direction (sensitivity) and back to 0 (gravity); snap
    // jumps to 0 when the opposite key is pressed. Mouse: the scale of one pixel (or wheel step).
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    bool invert = false;
};

} // namespace engine
