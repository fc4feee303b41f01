#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class RectTransform;

// Conversions between screen pixels and UI rects. Screen-space overlay canvases use screen pixels as
// their world space, so no camera is involved.
class RectTransformUtility {
public:
    // The screen point in `rect`'s local space (origin at its pivot). False, with `local` untouched, when
    // the rect's plane cannot be solved (a zero scale).
    [[nodiscard]] static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                 Vector2& local);
    [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    [[nodiscard]] static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
    // The centre of the rect on screen.
    [[nodiscard]] static Vector2 ScreenCenter(const RectTransform& rect);
};

} // namespace engine
