/*
 * Turns polled pointer samples into handler calls. Process matches each sample to a state kept
 * between calls, raycasts to find what lies under it, and then sends enter, exit, press, drag,
 * release and click events. Hover is tracked apart from the press, so an object can be left while
 * it is still pressed or dragged. Handlers run in the middle of this and may destroy objects or
 * switch the system off, which is why targets are read again from their references and cleanup
 * waits until the handlers have returned.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {
namespace {

// Enabled systems in the order they were enabled. The last one is current; when it is disabled,
// the one before it takes over.
std::vector<EventSystem*> g_eventSystems;
// Presses on the same object closer together than this count as a double (triple...) click.
constexpr float kMultiClickSeconds = 0.3f;

// Climbs from a until it meets an object that b lies under. Null when either is missing or they
// share no root, and the hover code then walks both chains to the top.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b)
        return nullptr;
    for (Transform* t = &a->transform(); t; t = t->parent())
        if (b->transform().IsChildOf(*t))
            return &t->gameObject();
    return nullptr;
}

} // namespace

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() { return g_eventSystems.empty() ? nullptr : g_eventSystems.back(); }

void EventSystem::OnEnable() {
    // Removed before being added, so a system is listed once and moves to the end.
    std::erase(g_eventSystems, this);
    g_eventSystems.push_back(this);
    _pointers.reserve(10);
    _samples.reserve(32);
    _spareHovered.reserve(10);
    _hits.reserve(32);
}

void EventSystem::OnDisable() {
    std::erase(g_eventSystems, this);
    // Clearing the list here would destroy the state that ProcessPointer is still using further up
    // the call stack.
    if (_processing)
        return; // Process drops the pointers once the running handler has returned
    for (PointerState& state : _pointers)
        CancelPointer(state.data);
    _pointers.clear();
}

// Fills results with the topmost hit first. Whatever they held before is dropped.
void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    results.clear();
    UISystem& ui = UISystem::Of(gameObject().world());
    CanvasWalker::SortedSlots(ui.Canvases(), _slots);
    int depth = 0;
    CanvasWalker::Walk(_slots, [&](Graphic& graphic, const WalkState& state) {
        // Numbered before the filters below, so graphics that take no hits also get their place in
        // the draw order.
        graphic.SetDepth(depth++);
        if (!graphic.raycastTarget() || !state.blocksRaycasts)
            return;
        if (state.clipped && !(screenPosition.x >= state.clip.xMin() && screenPosition.x <= state.clip.xMax() &&
                               screenPosition.y >= state.clip.yMin() && screenPosition.y <= state.clip.yMax()))
            return;
        if (!graphic.Raycast(screenPosition))
            return;
        RaycastResult hit;
        hit.gameObject = &graphic.gameObject();
        hit.graphic = &graphic;
        hit.sortingLayer = state.canvas->sortingLayerID();
        hit.sortingOrder = state.canvas->sortingOrder();
        hit.slot = state.slot;
        hit.depth = graphic.depth();
        hit.screenPosition = screenPosition;
        results.push_back(hit);
    });
    // The walk goes bottom to top.
    std::reverse(results.begin(), results.end());
}

RaycastResult EventSystem::RaycastTop(Vector2 screenPosition) {
    RaycastAll(screenPosition, _hits);
    return _hits.empty() ? RaycastResult() : _hits.front();
}

// Answers from the hit stored when the pointer was last processed; no new raycast is made.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const PointerState& state : _pointers)
        if ((pointerId == kAnyPointer || state.data.pointerId == pointerId) &&
            state.data.pointerCurrentRaycast.isValid())
            return true;
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (const PointerState& state : _pointers)
        if (state.data.pointerId == pointerId)
            return &state.data;
    return nullptr;
}

// Gives an index rather than a reference, because adding a state can move the others in memory.
size_t EventSystem::StateIndexFor(const PointerSample& sample) {
    for (size_t i = 0; i < _pointers.size(); ++i)
        if (_pointers[i].data.pointerId == sample.pointerId)
            return i;
    PointerState& state = _pointers.emplace_back();
    if (!_spareHovered.empty()) {
        // A finger that lifted left its hover list behind: every tap is a new pointer, and takes no
        // allocation.
        state.data.hovered = std::move(_spareHovered.back());
        _spareHovered.pop_back();
    } else {
        state.data.hovered.reserve(16);
    }
    state.data.eventSystem = this;
    state.data.pointerId = sample.pointerId;
    return _pointers.size() - 1;
}

// Clearing keeps the vector's capacity, and that memory is what the next new pointer reuses.
void EventSystem::SpareHoverListOf(PointerState& state) {
    state.data.hovered.clear();
    _spareHovered.push_back(std::move(state.data.hovered));
}

void EventSystem::Process() {
    IPointerInput* input = UISystem::Of(gameObject().world()).pointerInput();
    if (!input)
        return;
    _samples.clear();
    input->Poll(_samples);
    for (PointerState& state : _pointers)
        state.seen = false;
    // All states are created in this pass, before any handler runs. ProcessPointer holds a
    // reference into _pointers across handler calls, and growing the vector then would leave it
    // dangling.
    for (const PointerSample& sample : _samples) {
        PointerState& state = _pointers[StateIndexFor(sample)];
        state.seen = true;
        // Only touches end with their release. A mouse keeps its state, and with it its hover and
        // click count.
        state.lifted = sample.isTouch && sample.releasedThisFrame;
    }
    _processing = true;
    for (const PointerSample& sample : _samples) {
        ProcessPointer(_pointers[StateIndexFor(sample)], sample);
        if (!isActiveAndEnabled())
            break;
    }
    _processing = false;
    if (!isActiveAndEnabled()) {
        // A handler switched the event system off: what its pointers held ends now.
        for (PointerState& state : _pointers)
            CancelPointer(state.data);
        _pointers.clear();
        return;
    }
    // A pointer missing from this poll gets its pointer-up, end-drag and exit calls, but no click.
    for (PointerState& state : _pointers)
        if (!state.seen)
            CancelPointer(state.data);
    // Lifted touches were ended by their release.
    auto gone = [](const PointerState& s) {
        return !s.seen || s.lifted;
    };
    // The hover lists are taken out first, since erase_if destroys the states that own them.
    for (PointerState& state : _pointers)
        if (gone(state))
            SpareHoverListOf(state);
    std::erase_if(_pointers, gone);
}

void EventSystem::ProcessPointer(PointerState& state, const PointerSample& sample) {
    PointerEventData& data = state.data;
    data.Reset();
    data.button = sample.button;
    // Must come before position is overwritten: a move from (100, 50) to (104, 47) gives (4, -3).
    // A new pointer has no earlier position, so its delta is zero.
    data.delta = state.fresh ? Vector2::Zero() : sample.position - data.position;
    data.position = sample.position;
    state.fresh = false;
    data.pointerCurrentRaycast = RaycastTop(sample.position);
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();

    // Enter is sent before the press, so a touch, which had no hover until now, enters an object
    // before pressing it. A sample that is both pressed and released goes through both blocks and
    // can still click.
    if (sample.pressedThisFrame) {
        HandlePointerExitAndEnter(data, current);
        ProcessPress(data);
    }
    if (sample.releasedThisFrame) {
        ProcessRelease(data, sample.isTouch);
        // A mouse is still over something after its release, so its hover is refreshed; for a
        // touch, ProcessRelease has already sent the exits.
        if (!sample.isTouch)
            HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
        return;
    }
    if (!sample.isTouch || sample.isDown)
        HandlePointerExitAndEnter(data, current);
    if (sample.isDown)
        ProcessDrag(data);
}

void EventSystem::ProcessPress(PointerEventData& data) {
    data.eligibleForClick = true;
    data.delta = Vector2::Zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();

    // The nearest object that handles pointer-down becomes the pressed one. If there is none, the
    // nearest click handler is used, so a click works without a pointer-down handler.
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, data);
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    const float now = Time::UnscaledTime();
    // Each press is compared with the one before, not with the first: presses at 1.0, 1.25 and 1.5
    // seconds count 1, 2, 3, while one at 1.9 starts again at 1.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < kMultiClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = current;
    // The drag target is fixed at the press and may be an ancestor of the pressed object. It stays
    // the target wherever the pointer goes.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    // Sent after useDragThreshold was set to true, so a handler can turn it off and have the drag
    // begin with the first movement.
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data);
}

// Calls go out in a fixed order: pointer-up, click, end-drag and, for a touch, exit. The press and
// drag fields are cleared along the way.
void EventSystem::ProcessRelease(PointerEventData& data, bool isTouch) {
    GameObject* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data);
    // Looked up under the release point, so letting go over another click handler gives no click.
    GameObject* clickHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    // The pointer-up handler may have destroyed the object, hence the second check that it is
    // alive.
    if (pressed && IsAlive(pressed) && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, data);
    data.eligibleForClick = false;
    // Copied before the press is cleared, for the next press to compare with. After a drag took
    // the press over this is null, so the next press counts as a first click.
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, data);
    data.dragging = false;
    data.pointerDrag = nullptr;
    if (isTouch)
        HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving())
        return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(_pixelDragThreshold);
        // Distance is measured from the press point, not from the last position, and compared
        // squared to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 >= 100 and
        // starts the drag.
        if (!data.useDragThreshold || (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, data);
            data.dragging = true;
        }
    }
    if (!data.dragging)
        return;
    // A drag taken by another object (a scroll view under a button) cancels the press.
    if (GameObject* pressed = data.pointerPress.Get(); pressed != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, data);
        data.eligibleForClick = false;
        // With no pressed object left, the release sends it no second pointer-up and no click.
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Read again because the handlers called above may have destroyed the target.
    if (GameObject* stillDragged = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(stillDragged, data);
}

// Moves the hover from the entered object to newEnter, telling only the objects whose state
// changes. Going from Panel/A/Icon to Panel/B, Icon and A get exit, B gets enter, and Panel, the
// common root, hears nothing. A null newEnter exits everything.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Deepest first: the entered object's chain upwards, then anything else still listed.
        _chainScratch.clear();
        for (Transform* t = data.pointerEnter ? &data.pointerEnter->transform() : nullptr; t; t = t->parent())
            for (const Ref<GameObject>& h : data.hovered)
                if (h.Get() == &t->gameObject())
                    _chainScratch.push_back(h.Get());
        // Picks up objects outside the entered object's present chain, for instance when that
        // object is gone or was moved to another parent while hovered.
        for (const Ref<GameObject>& h : data.hovered)
            if (GameObject* go = h.Get(); go && std::find(_chainScratch.begin(), _chainScratch.end(), go) == _chainScratch.end())
                _chainScratch.push_back(go);
        data.hovered.clear();
        for (GameObject* go : _chainScratch)
            ExecuteEvents::Execute<IPointerExitHandler>(go, data);
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    GameObject* old = data.pointerEnter.Get();
    if (old == newEnter)
        return;
    GameObject* common = FindCommonRoot(old, newEnter);
    if (old) {
        _chainScratch.clear();
        for (Transform* t = &old->transform(); t && &t->gameObject() != common; t = t->parent())
            _chainScratch.push_back(&t->gameObject());
        for (GameObject* go : _chainScratch) {
            // Also drops references to objects that no longer exist.
            std::erase_if(data.hovered, [go](const Ref<GameObject>& h) { return h.Get() == go || !h; });
            ExecuteEvents::Execute<IPointerExitHandler>(go, data);
        }
    }
    // Set between the two passes: exit handlers still see the old object in pointerEnter, enter
    // handlers the new one.
    data.pointerEnter = newEnter;
    _chainScratch.clear();
    for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent())
        _chainScratch.push_back(&t->gameObject());
    for (GameObject* go : _chainScratch) {
        data.hovered.emplace_back(go);
        ExecuteEvents::Execute<IPointerEnterHandler>(go, data);
    }
}

// Ends what the pointer holds without a click. Pointer-up goes to the pressed object, end-drag
// only to a drag that had begun, and then every hovered object gets its exit.
void EventSystem::CancelPointer(PointerEventData& data) {
    if (GameObject* pressed = data.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, data);
    data.pointerPress = nullptr;
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, data);
    data.dragging = false;
    data.pointerDrag = nullptr;
    HandlePointerExitAndEnter(data, nullptr);
}

} // namespace engine
