/*
 * Supplies the steps that CanvasWalker::Walk strings together for drawing order and hit testing.
 * SortedSlots picks and orders the canvases, StateAbove seeds a WalkState from what lies over a
 * canvas, and Apply then folds in the groups and masks of the nodes below as the walk descends.
 * Nothing is kept between calls: the state travels by value, so one branch never affects its
 * siblings.
 */
#include "engine/ui/CanvasWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Axis-aligned box around the four world corners, so a rotated mask clips to its bounding box and
// not to its tilted outline.
Rect ScreenBounds(const RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& c : corners) {
        xMin = Mathf::Min(xMin, c.x);
        xMax = Mathf::Max(xMax, c.x);
        yMin = Mathf::Min(yMin, c.y);
        yMax = Mathf::Max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = Mathf::Max(a.xMin(), b.xMin());
    const float yMin = Mathf::Max(a.yMin(), b.yMin());
    // Clamping the max to the min turns disjoint rects into an empty one instead of an inverted
    // one: x ranges 0..10 and 20..30 give xMin 20 and xMax 20.
    const float xMax = Mathf::Max(xMin, Mathf::Min(a.xMax(), b.xMax()));
    const float yMax = Mathf::Max(yMin, Mathf::Min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

} // namespace

void CanvasWalker::SortedSlots(const std::vector<Canvas*>& canvases, std::vector<Canvas*>& slots) {
    slots.clear();
    // Walk dereferences the root rect of each slot, so a canvas without a RectTransform must be
    // dropped here.
    for (Canvas* c : canvases)
        if (c->HasOwnSortingSlot() && c->rectTransform())
            slots.push_back(c);
    // Few canvases; insertion sort keeps equal keys in enable order and allocates nothing.
    for (size_t i = 1; i < slots.size(); ++i) {
        Canvas* key = slots[i];
        size_t j = i;
        auto before = [](const Canvas* a, const Canvas* b) {
            if (a->sortingLayerID() != b->sortingLayerID())
                return a->sortingLayerID() < b->sortingLayerID();
            if (a->sortingOrder() != b->sortingOrder())
                return a->sortingOrder() < b->sortingOrder();
            // The sequence number settles ties, so the order does not depend on how the input list
            // is arranged.
            return a->RegistrationSequence() < b->RegistrationSequence();
        };
        while (j > 0 && before(key, slots[j - 1])) {
            slots[j] = slots[j - 1];
            --j;
        }
        slots[j] = key;
    }
}

RectTransform* CanvasWalker::RootOf(const Canvas& canvas) { return canvas.rectTransform(); }

WalkState CanvasWalker::StateAbove(const Canvas& canvas) {
    WalkState state;
    const Transform* parent = canvas.transform().parent();
    if (!parent)
        return state;
    state.alpha = CanvasGroup::AlphaAt(*parent);
    state.blocksRaycasts = CanvasGroup::BlocksRaycastsAt(*parent);
    // Starts at the parent because WalkNode applies the canvas's own group and mask; including
    // them here would multiply its alpha twice.
    for (const Transform* t = parent; t; t = t->parent()) {
        const auto* rt = RectTransform::FromTransform(t);
        if (!rt || !rt->rectMaskHere())
            continue;
        const Rect bounds = ScreenBounds(*rt);
        // The first mask sets the clip outright, since the default clip rect means nothing until
        // clipped is true.
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    return state;
}

void CanvasWalker::Apply(const RectTransform& node, WalkState& state) {
    if (const CanvasGroup* group = node.canvasGroupHere()) {
        // Ignoring the parents replaces the inherited values; otherwise they combine, so 0.5 above
        // and 0.5 here give 0.25. The mask clip below is narrowed in both cases.
        if (group->ignoreParentGroups()) {
            state.alpha = group->alpha();
            state.blocksRaycasts = group->blocksRaycasts();
        } else {
            state.alpha *= group->alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
        }
    }
    if (node.rectMaskHere()) {
        const Rect bounds = ScreenBounds(node);
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
}

bool CanvasWalker::StartsOwnSlot(const RectTransform& node) {
    const Canvas* c = node.canvasHere();
    return c && c->overrideSorting();
}

Graphic* CanvasWalker::DrawnGraphic(const RectTransform& node) {
    Graphic* g = node.graphic();
    // Null only skips this node's own visit; WalkNode still goes on to its children.
    return g && g->isActiveAndEnabled() ? g : nullptr;
}

size_t CanvasWalker::ChildCount(const RectTransform& node) { return node.Children().size(); }

RectTransform* CanvasWalker::ChildRect(const RectTransform& node, size_t index) {
    Transform* child = node.Children()[index];
    // Null prunes the whole subtree. Checking activeSelf is enough below the slot root, as an
    // inactive ancestor on the way down has already stopped the walk.
    if (child->IsDestroyed() || !child->gameObject().activeSelf())
        return nullptr;
    return RectTransform::FromTransform(child);
}

} // namespace engine
