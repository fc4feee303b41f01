/*
 * Resizes a rect to its min or preferred layout size, one axis at a time. Setting changes and
 * component events only mark the layout for rebuild; the size is written when the SetLayout calls
 * reach FitAlongAxis.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    // An unchanged mode returns early, so it causes no rebuild.
    if (_horizontalFit == mode)
        return;
    _horizontalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (_verticalFit == mode)
        return;
    _verticalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    if (auto* rt = RectTransform::FromTransform(&transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::FitAlongAxis(int axis) {
    auto* rt = RectTransform::FromTransform(&transform());
    const FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (!rt || mode == FitMode::Unconstrained)
        return;
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    // Axis 0 is horizontal and 1 vertical, and the cast relies on RectTransform::Axis using the
    // same numbering.
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

} // namespace engine
