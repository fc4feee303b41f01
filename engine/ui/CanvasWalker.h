#pragma once

#include "engine/core/Rect.h"

#include <cstddef>

#include <vector>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

// What the walk knows at a graphic: the canvas groups' combined alpha and raycast switch, and the screen
// rect the masks above clip it to.
struct WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    int slot = 0;
    const Canvas* canvas = nullptr;
};

// Visits the enabled graphics of every canvas slot in draw order: slots by sorting layer, then sorting
// order, then when they were enabled; inside a slot, depth-first in sibling order (later draws on top).
// Nested canvases that override sorting are visited in their own slot. Cost: one pass over the UI
// objects under the canvases; no allocation once `slots` has grown.
class CanvasWalker {
public:
    // The canvases that have a slot of their own, in draw order.
    static void SortedSlots(const std::vector<Canvas*>& canvases, std::vector<Canvas*>& slots);

    template <typename Visit>
    static void Walk(const std::vector<Canvas*>& slots, Visit&& visit) {
        for (size_t i = 0; i < slots.size(); ++i) {
            WalkState state = StateAbove(*slots[i]);
            state.slot = static_cast<int>(i);
            state.canvas = slots[i];
            WalkNode(*RootOf(*slots[i]), state, true, visit);
        }
    }

private:
    [[nodiscard]] static RectTransform* RootOf(const Canvas& canvas);
    // Groups and masks above a nested canvas still apply to it.
    [[nodiscard]] static WalkState StateAbove(const Canvas& canvas);
    static void Apply(const RectTransform& node, WalkState& state);
    [[nodiscard]] static bool StartsOwnSlot(const RectTransform& node);
    [[nodiscard]] static Graphic* DrawnGraphic(const RectTransform& node);
    [[nodiscard]] static RectTransform* ChildRect(const RectTransform& node, size_t index);
    [[nodiscard]] static size_t ChildCount(const RectTransform& node);

    template <typename Visit>
    static void WalkNode(RectTransform& node, WalkState state, bool isSlotRoot, Visit& visit) {
        if (!isSlotRoot && StartsOwnSlot(node))
            return;
        Apply(node, state);
        if (Graphic* g = DrawnGraphic(node))
            visit(*g, state);
        const size_t count = ChildCount(node);
        for (size_t i = 0; i < count; ++i)
            if (RectTransform* child = ChildRect(node, i))
                WalkNode(*child, state, false, visit);
    }
};

} // namespace engine
