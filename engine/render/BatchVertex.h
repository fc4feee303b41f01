#pragma once

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// One vertex of generated geometry (lines, sprites, particles, text, UI quads): position, texture
// coordinate and colour. World space for scene draws, pixels (origin bottom-left) for overlay draws.
struct BatchVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

} // namespace engine
