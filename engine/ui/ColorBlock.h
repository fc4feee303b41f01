#pragma once

#include "engine/core/Color.h"

namespace engine {

template <typename T>
class FieldRegistry;

// The tints a selectable's target graphic takes in each state, times colorMultiplier, faded over
// fadeDuration seconds of real time.
struct ColorBlock {
    static void RegisterFields(FieldRegistry<ColorBlock>& r);

    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

} // namespace engine
