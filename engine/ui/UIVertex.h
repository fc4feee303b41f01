#pragma once

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"

namespace engine {

// One vertex of a UI mesh: position (local rect space while a graphic builds it, screen pixels once
// drawn), texture coordinate and colour.
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

} // namespace engine
