/*
 * Limits t to 0..1, then leaves the blend to LerpUnclamped.
 */
#include "engine/core/Color.h"

#include "engine/core/Mathf.h"

namespace engine {

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

} // namespace engine
