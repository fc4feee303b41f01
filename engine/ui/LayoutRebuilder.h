#pragma once

namespace engine {

class RectTransform;

// Layout passes over a subtree: horizontal inputs (bottom-up), widths (top-down), vertical inputs,
// heights. Changes mark a layout root dirty; the UI system rebuilds every marked root once, just before
// the UI renders (after the one-shot before-render callbacks). Marks made while a rebuild runs wait for
// the next frame, so a layout that changes its own size settles instead of looping.
class LayoutRebuilder {
public:
    // Marks the topmost layout group above `rect` (or `rect` itself when it controls layout) for the
    // next rebuild. Cheap; call it from setters. A destroyed `rect` marks the layout around it (its parent's).
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Runs the four passes over `rect`'s subtree now; works on inactive subtrees too.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);

    // True when `rect` has a layout group that takes part in layout.
    [[nodiscard]] static bool HasLayoutGroup(const RectTransform& rect);
    // True when `rect` has any layout controller (group or fitter) that takes part in layout.
    [[nodiscard]] static bool HasLayoutController(const RectTransform& rect);
    // The root a mark on `rect` would rebuild, or null when nothing there controls layout.
    [[nodiscard]] static RectTransform* FindLayoutRoot(RectTransform& rect);
};

} // namespace engine
