/*
 * Treats a screen point as a world point at z = 0 and maps it into a rect's local space, or maps a
 * rect's centre the other way. The hit test builds on that conversion, so a rect with zero x or y
 * scale is never hit.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
    const Vector3 scale = rect.lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f)
        return false;
    const Vector3 p = rect.InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    local = Vector2(p.x, p.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local))
        return false;
    const Rect r = rect.rect();
    // Inclusive on every edge, so a point on a shared edge hits both neighbours' test and the topmost wins.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform& rect) {
    // The centre is measured from the pivot, so it is (0, 0) only when the pivot sits in the
    // middle.
    const Vector3 c = rect.TransformPoint(Vector3(rect.rect().center().x, rect.rect().center().y, 0.0f));
    return {c.x, c.y};
}

} // namespace engine
