/*
 * Measures and places children in a single row or column. For each axis, CalcAlongAxis must run
 * before SetChildrenAlongAxis: it stores the group's totals, which the placing step uses to share
 * out the space, and caches each child's sizes. Along the group's own direction sizes add up with
 * spacing between them; across it, the largest child decides and each child is fitted on its own.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts with its current size as both minimum and
    // preferred. Force expand can still give it a flexible weight of 1, which enlarges its cell
    // but not the child.
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    if (forceExpand)
        flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(size_t index, int axis, bool controlSize, bool forceExpand, float& min,
                                                 float& preferred, float& flexible) const {
    const std::vector<Vector3>& cache = _childSizes[axis];
    // The cache is used only while it has one entry per child; otherwise the child is measured
    // again.
    if (cache.size() == rectChildren().size()) {
        min = cache[index].x;
        preferred = cache[index].y;
        flexible = cache[index].z;
        return;
    }
    GetChildSizes(*rectChildren()[index], axis, controlSize, forceExpand, min, preferred, flexible);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the group: a row (isVertical false) on axis 1, or a column on
    // axis 0.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    std::vector<Vector3>& cache = _childSizes[axis];
    cache.clear();
    for (const RectTransform* child : children) {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Cached before scaling, because SetChildrenAlongAxis applies the scale itself and would
        // otherwise count it twice.
        cache.emplace_back(min, preferred, flexible);
        if (useScale) {
            const float scale = child->localScale()[axis];
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after every child, so the last one comes off: three children of 50
    // with spacing 10 give 180 - 10 = 170, plus padding. An empty group added none.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps the preferred total from falling below the minimum, so the interpolation between them
    // never runs backwards.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform().rect().size()[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    const size_t count = children.size();

    if (alongOtherAxis) {
        const float innerSize = size - static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        for (size_t n = 0; n < count; ++n) {
            const size_t index = _reverseArrangement ? count - 1 - n : n;
            RectTransform& child = *children[index];
            float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
            ChildSizes(index, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child.localScale()[axis] : 1.0f;
            // A flexible child takes the whole inner size; any other stops at its preferred size.
            // With 200 inside, a minimum of 50 and a preferred size of 120, the child gets 120, or
            // 200 if it is flexible.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            const float startOffset = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithSize(child, axis, startOffset, required, scale);
            } else {
                // The child keeps its own size and is shifted within its cell: 100 wide in a cell
                // of 200 with alignment 0.5 moves it by 50.
                const float offsetInCell = (required - child.sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    // Space beyond the preferred total goes to flexible children by weight: a size of 400, a
    // preferred total of 300 and a flexible total of 2 give 50 per unit. If nothing is flexible,
    // the whole block is aligned instead, and padding is subtracted because GetStartOffset is
    // given the content size alone.
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - static_cast<float>(axis == 0 ? padding().horizontal()
                                                                                                : padding().vertical()));
        else if (GetTotalFlexibleSize(axis) > 0.0f)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Shows how far the group has grown from minimum to preferred: size 250 between 200 and 300
    // gives 0.5, so each child sits halfway between its own two sizes. Below the minimum it stays
    // 0 and the children run past the rect. The test for equal totals avoids dividing by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));

    for (size_t n = 0; n < count; ++n) {
        // Reversing changes only the order of placement; the index still pairs each child with its
        // own cache entry.
        const size_t index = _reverseArrangement ? count - 1 - n : n;
        RectTransform& child = *children[index];
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
        ChildSizes(index, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child.localScale()[axis] : 1.0f;
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithSize(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child.sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the scaled size. The flexible total was summed with scale too, so the shares
        // handed out add up to the surplus.
        pos += childSize * scale + _spacing;
    }
}

} // namespace engine
