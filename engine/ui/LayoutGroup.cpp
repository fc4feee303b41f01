/*
 * Collects the children a layout group arranges and supplies the arithmetic that places them. In a
 * rebuild, CalculateLayoutInputHorizontal gathers the child list first, and the totals for each
 * axis are stored through SetLayoutInputForAxis. The placement helpers then turn alignment,
 * padding and pivots into child positions. Outside a rebuild, property, enable and size changes
 * only queue one through LayoutRebuilder.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/LayoutComponents.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// One participating ignorer that says yes is enough; a disabled one has no say.
bool IgnoresLayout(const RectTransform& rect) {
    for (const LayoutComponents::Entry& e : rect.layoutComponents().entries())
        if (e.ignorer && e.Participates() && e.ignorer->ignoreLayout())
            return true;
    return false;
}

} // namespace

RectTransform* LayoutGroup::RectOrNull() const { return RectTransform::FromTransform(&transform()); }

RectTransform& LayoutGroup::rectTransform() const { return static_cast<RectTransform&>(transform()); }

void LayoutGroup::SetPadding(RectOffset padding) { SetProperty(_padding, padding); }

void LayoutGroup::SetChildAlignment(TextAnchor alignment) { SetProperty(_childAlignment, alignment); }

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = RectOrNull(); rt && isActiveAndEnabled())
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::OnEnable() {
    if (!RectOrNull())
        LogError("Layout group on '" + Name() + "' needs a RectTransform; it lays nothing out.");
    SetDirty();
}

// Queues the rebuild directly, because SetDirty requires an active and enabled group, and the
// layout must still react to this one going away.
void LayoutGroup::OnDisable() {
    _rectChildren.clear();
    if (RectTransform* rt = RectOrNull())
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Looks only at the immediate parent; a group further up does not count if the parent has none.
bool LayoutGroup::IsRootLayoutGroup() const {
    const RectTransform* rt = RectOrNull();
    const RectTransform* parent = rt ? rt->parentRect() : nullptr;
    return !parent || !LayoutRebuilder::HasLayoutGroup(*parent);
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // A group inside another is resized by it during the same rebuild; only a root needs a new one.
    if (IsRootLayoutGroup())
        SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the rect check, so an early return leaves no old child pointers behind.
    _rectChildren.clear();
    const RectTransform* rt = RectOrNull();
    if (!rt)
        return;
    for (Transform* child : rt->Children()) {
        auto* childRect = RectTransform::FromTransform(child);
        if (!childRect || childRect->IsDestroyed() || !childRect->gameObject().activeSelf() ||
            IgnoresLayout(*childRect))
            continue;
        _rectChildren.push_back(childRect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMinSize[axis] = totalMin;
    _totalPreferredSize[axis] = totalPreferred;
    _totalFlexibleSize[axis] = totalFlexible;
}

// Surplus space is shared out by the alignment fraction. With width 100, padding 10 on both sides,
// content 40 and alignment 0.5, the surplus is 40 and the offset 10 + 20 = 30. Content too large
// makes the surplus negative, so any non-zero alignment pulls the start back before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float availableSpace = rectTransform().rect().size()[axis];
    const float surplusSpace = availableSpace - requiredSpace;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplusSpace * GetAlignmentOnAxis(axis);
}

// Both anchors at the parent's top left; one write of the child's values per axis.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
    SetChildAlongAxisWithSize(child, axis, pos, child.sizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithSize(RectTransform& child, int axis, float pos, float size,
                                            float scaleFactor) {
    const float pivot = child.pivot()[axis];
    // Converts an edge distance to a pivot position. Y points up, so the vertical result is
    // negated and uses the pivot's distance from the top. For pos 10, size 40, pivot 0.25 and
    // scale 1, x is 20 and y is -40.
    const float position = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.0f - pivot) * scaleFactor;
    child.SetLayoutAlongAxis(Vector2::Up(), axis, size, position);
}

} // namespace engine
