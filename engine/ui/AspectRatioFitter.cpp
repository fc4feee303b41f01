/*
 * Sizes a rect from _aspectRatio when a setting, the rect's dimensions or a layout pass calls for
 * it. These paths all end in UpdateRect, where _updating stops its own size changes from starting
 * it again through OnRectTransformDimensionsChange.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    _aspectMode = mode;
    UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    // Written as a negation so that NaN is refused too; the old ratio then stays.
    if (!(ratio > 0.0f)) {
        LogError("AspectRatioFitter on '" + Name() + "': aspect ratio must be above 0, was given " +
                 std::to_string(ratio) + ".");
        return;
    }
    _aspectRatio = ratio;
    UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
    auto* rt = RectTransform::FromTransform(&transform());
    if (!rt || _updating || !isActiveAndEnabled())
        return;
    _updating = true;
    switch (_aspectMode) {
    case AspectMode::None:
        break;
    case AspectMode::HeightControlsWidth:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height * _aspectRatio);
        break;
    case AspectMode::WidthControlsHeight:
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / _aspectRatio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const Vector2 parentSize = rt->ParentRect().size();
        Vector2 size = parentSize;
        // Fit keeps the rect inside the parent; envelope makes it cover the parent.
        const bool heightBinds = parentSize.y * _aspectRatio < parentSize.x;
        if (heightBinds != (_aspectMode == AspectMode::FitInParent))
            size.y = parentSize.x / _aspectRatio;
        else
            size.x = parentSize.y * _aspectRatio;
        rt->SetAnchorMin(Vector2::Zero());
        rt->SetAnchorMax(Vector2::One());
        rt->SetAnchoredPosition(Vector2::Zero());
        // With anchors on the parent's corners, sizeDelta is the difference from the parent's
        // size: (-100, 0) for that fit.
        rt->SetSizeDelta(size - parentSize);
        break;
    }
    }
    _updating = false;
}

} // namespace engine
