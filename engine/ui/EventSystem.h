#pragma once

#include "engine/core/Component.h"
#include "engine/ui/IPointerInput.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace engine {

template <typename T>
class FieldRegistry;

class Canvas;

// Turns pointers into UI events, sample by sample in the order they happened within the frame (a press is
// judged where it went down, its release where it came up): raycasts each sample against the canvases
// (top-most graphic with raycastTarget, in canvas sorting order, skipping subtrees whose canvas groups do not
// block raycasts), then sends enter/exit, down, up, click and drag (begin, drag, end) to the handler mixins
// on the hit object or its nearest ancestor with a handler.
//
// Runs in the UI system's input step every frame, whatever the time scale (clicks work while the game
// is paused). The current event system is the last one enabled. Pointers come from the UI system's
// pointer input (the input system, or a ScriptedPointerInput in tests). Allocates nothing per frame once
// its buffers have grown.
class EventSystem : public Component {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<EventSystem>& r);

    ~EventSystem() override;

    // The last enabled event system, or null.
    [[nodiscard]] static EventSystem* current();

    // Pixels a pressed pointer must move before a drag begins.
    [[nodiscard]] int pixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels < 0 ? 0 : pixels; }

    // Hits under a screen point, top-most first.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results);
    // The top-most hit, or an invalid result.
    [[nodiscard]] RaycastResult RaycastTop(Vector2 screenPosition);
    // Whether the pointer with that id (kAnyPointer: any pointer) was over a UI element this frame.
    static constexpr int kAnyPointer = -1000;
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId = kAnyPointer) const;
    // This frame's data of a pointer, or null when the pointer is not known.
    [[nodiscard]] const PointerEventData* GetPointerData(int pointerId) const;

    // One input step: reads the pointers and delivers their events. Called by the UI system.
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        PointerEventData data;
        bool seen = false;
        bool fresh = true;
        bool lifted = false;
    };

    size_t StateIndexFor(const PointerSample& sample);
    // Keeps the (emptied) hover list of a pointer that is going, for the next new pointer.
    void SpareHoverListOf(PointerState& state);
    void ProcessPointer(PointerState& state, const PointerSample& sample);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, bool isTouch);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    // Ends whatever a pointer that vanished still holds.
    void CancelPointer(PointerEventData& data);

    int _pixelDragThreshold = 10;
    // Set while Process runs: a handler that disables this event system must not free the pointer it is in.
    bool _processing = false;
    std::vector<PointerState> _pointers;
    std::vector<std::vector<Ref<GameObject>>> _spareHovered;
    std::vector<PointerSample> _samples;
    std::vector<RaycastResult> _hits;
    std::vector<Canvas*> _slots;
    std::vector<GameObject*> _chainScratch;
};

} // namespace engine
