/*
 * Folds queued input events into state that game code can poll for one frame. OnInput drives it in
 * a fixed order: clear last frame's edges, feed the script, apply the queue, set the axes, then
 * complete the pointer list. Held arrays persist between frames, while the down and up arrays,
 * mouse motion and pointers start afresh in BeginStep. A hold on game reads gates the getters and
 * axes but not Apply, so the underlying state stays current. Cursor capture spans frames and is
 * tied to the button that began it.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

InputSystem::InputSystem() {
    // Key axes take source, sensitivity, gravity and snap from InputAxis's own defaults.
    auto keys = [](const char* name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
        InputAxis a;
        a.name = name;
        a.negative = neg;
        a.positive = pos;
        a.altNegative = altNeg;
        a.altPositive = altPos;
        return a;
    };
    // Mouse motion reads one unit per pixel, the unit a touch drag reports, so one look sensitivity serves both.
    auto mouse = [](const char* name, InputAxis::Source source, float sensitivity) {
        InputAxis a;
        a.name = name;
        a.source = source;
        a.sensitivity = sensitivity;
        return a;
    };
    SetAxis(keys("Horizontal", KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow));
    SetAxis(keys("Vertical", KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow));
    SetAxis(mouse("Mouse X", InputAxis::Source::MouseX, 1.0f));
    SetAxis(mouse("Mouse Y", InputAxis::Source::MouseY, 1.0f));
    // A scroll of 3 in one frame reads as 0.3.
    SetAxis(mouse("Mouse ScrollWheel", InputAxis::Source::MouseWheel, 0.1f));
    // These are starting capacities, not limits; a busier frame grows the vectors.
    _touches.reserve(10);
    _pointers.reserve(32);
    _queue.reserve(64);
    _applying.reserve(64);
}

InputSystem::~InputSystem() = default;

// Changes no readable state; the event waits in the queue until OnInput applies it.
void InputSystem::Post(const InputEvent& event) {
    _queue.push_back(event);
}

// Replaces a script that is still playing. The log line has to come first, because the script is
// moved from afterwards.
void InputSystem::PlayScript(InputScript script) {
    Log(fmt::format("input script '{}': {} events", script.source(), script.events().size()));
    _script = std::make_unique<InputScriptPlayer>(std::move(script));
}

bool InputSystem::Flag(const std::array<bool, kKeyCodeCount>& flags, KeyCode key) {
    const int i = static_cast<int>(key);
    // Index 0 is KeyCode::None, so an axis with an unbound alternative key reads it as not
    // pressed. The upper bound keeps Count and larger values out of the array.
    return i > 0 && i < kKeyCodeCount && flags[static_cast<size_t>(i)];
}

// With two holds, the first call leaves one and reads stay at zero; the second reaches 0 and
// refreshes the axes. The refresh passes a zero time step, so raw key values return while eased
// ones still start from 0.
void InputSystem::ResumeGameReads() {
    if (_gameReadHolds == 0) {
        LogError("InputSystem.ResumeGameReads: game reads are not suspended; ignored");
        return;
    }
    // Raw axes rested under the hold; mid-frame they must agree with GetKey again at once.
    if (--_gameReadHolds == 0)
        UpdateAxes(0.0f);
}

// Switching off also frees a cursor captured at this moment, without waiting for its button to go
// up.
void InputSystem::SetCaptureOnDrag(bool on) {
    _captureOnDrag = on;
    if (!on)
        EndCapture();
}

// A capture in progress is kept: if the left button holds it, a right press does not take it over.
void InputSystem::MaybeCapture(const InputEvent& press) {
    if (!_captureOnDrag || cursorCaptured() || !Readable() || (press.button != 0 && press.button != 1))
        return;
    // With no hit test plugged in, every press counts as being off the UI.
    if (_uiHitTest && _uiHitTest(press.position))
        return;
    _captureButton = press.button;
    _lockState = CursorLockMode::Locked;
}

// Does nothing without a capture, so callers need not check first.
void InputSystem::EndCapture() {
    if (!cursorCaptured())
        return;
    _captureButton = -1;
    // Only the Locked state set by the capture is undone; a mode that other code has chosen since
    // then stays.
    if (_lockState == CursorLockMode::Locked)
        _lockState = CursorLockMode::None;
}

bool InputSystem::anyKey() const {
    if (!Readable())
        return false;
    // Mouse buttons count as keys here.
    return std::any_of(_keyHeld.begin(), _keyHeld.end(), [](bool b) { return b; }) ||
           std::any_of(_buttonHeld.begin(), _buttonHeld.end(), [](bool b) { return b; });
}

bool InputSystem::anyKeyDown() const {
    if (!Readable())
        return false;
    // Reads edges, not held state, so a key pressed and released within one frame still counts.
    return std::any_of(_keyDown.begin(), _keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(_buttonDown.begin(), _buttonDown.end(), [](bool b) { return b; });
}

bool InputSystem::GetMouseButton(int b) const {
    return Readable() && b >= 0 && b < kButtons && _buttonHeld[static_cast<size_t>(b)];
}
bool InputSystem::GetMouseButtonDown(int b) const {
    return Readable() && b >= 0 && b < kButtons && _buttonDown[static_cast<size_t>(b)];
}
bool InputSystem::GetMouseButtonUp(int b) const {
    return Readable() && b >= 0 && b < kButtons && _buttonUp[static_cast<size_t>(b)];
}

// Under a hold touchCount() is 0, so every index takes the error path. The result is a copy and
// outlives changes to the list.
Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        LogError(fmt::format("Input.GetTouch({}): there are {} touches", index, touchCount()));
        Touch none;
        // A default Touch has phase Began, which would look like a new finger to the caller.
        none.phase = TouchPhase::Ended;
        return none;
    }
    return _touches[static_cast<size_t>(index)];
}

void InputSystem::OnInput() {
    BeginStep();
    World* world = World::CurrentOrNull();
    // Fed before the swap below, so events the script posts are applied this frame, after those
    // the window had already queued.
    if (_script && world)
        _script->Feed(*this, world->TimeData().frameCount, world->TimeData().unscaledPlayedTime);
    // Handlers never post during the step, but the window might between frames: swap, then apply.
    _applying.swap(_queue);
    for (const InputEvent& e : _applying)
        Apply(e);
    // Clearing keeps the capacity, so the two vectors trade storage from frame to frame. It also
    // makes sure the next swap hands an empty vector to the queue.
    _applying.clear();
    UpdateAxes(0.0f);
    BuildPointers();
}

void InputSystem::OnAfterFixedSteps() {
    // The frame's delta time is known only once time has advanced, after the input step.
    World* world = World::CurrentOrNull();
    // Without a world the step is 0 and eased values stay where they are.
    UpdateAxes(world ? world->TimeData().unscaledDeltaTime : 0.0f);
}

// Resets what belongs to one frame only; held keys and buttons carry over. Must run before Apply,
// which sets edges and adds to the motion sums.
void InputSystem::BeginStep() {
    _keyDown.fill(false);
    _keyUp.fill(false);
    _buttonDown.fill(false);
    _buttonUp.fill(false);
    _mouseDelta = Vector2::Zero();
    _scroll = Vector2::Zero();
    _escapeReleasedCursor = false;
    _pointers.clear();
    // Someone else took the cursor back (an overlay freeing it), or an overlay holds the game's reads.
    if (cursorCaptured() && (_lockState != CursorLockMode::Locked || !Readable()))
        EndCapture();
    // Touches that ended were shown for one frame; the rest hold still until they move.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
        t.beganThisFrame = false;
    }
}

// Skips finished touches because a finger may lift and land again in one frame, giving an Ended
// entry and a new one with the same id. The pointer is valid only until _touches is next changed
// in size.
Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : _touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void InputSystem::TouchDown(int fingerId, Vector2 position) {
    // A repeated down for a finger already down is treated as a move, so it yields no second Began
    // and no second press edge.
    if (FindTouch(fingerId)) {
        TouchMove(fingerId, position);
        return;
    }
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.phase = TouchPhase::Began;
    t.beganThisFrame = true;
    _touches.push_back(t);
    if (Listed(fingerId))
        AddEdge(fingerId, position, true, true);
}

void InputSystem::TouchMove(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t)
        return;
    // Sums over the frame: moves of 3 and then 4 pixels report 7.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A new touch keeps Began for its whole first frame, even when it moves; the motion shows in
    // deltaPosition.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void InputSystem::TouchEnd(int fingerId, Vector2 position, bool cancelled, bool usePosition) {
    Touch* t = FindTouch(fingerId);
    if (!t)
        return;
    // A cancel event passes no position, so the touch then ends at its last known one.
    if (usePosition) {
        t->deltaPosition += position - t->position;
        t->position = position;
    }
    // The touch stays in the list so that game code can see the final phase; the next BeginStep
    // removes it.
    t->phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
    if (Listed(fingerId))
        AddEdge(fingerId, t->position, false, true);
}

// The emulated touch already appears as the mouse pointer, so listing it too would give the UI the
// same press twice.
bool InputSystem::Listed(int fingerId) const {
    return !(_mouseEmulatesTouch && fingerId == kEmulatedFinger);
}

// A sample is either a press or a release, never both, so a quick tap adds two entries.
void InputSystem::AddEdge(int pointerId, Vector2 position, bool pressed, bool isTouch) {
    _pointers.push_back(PointerInfo{.pointerId = pointerId,
                                    .position = position,
                                    .pressedThisFrame = pressed,
                                    .releasedThisFrame = !pressed,
                                    .isDown = pressed,
                                    .isTouch = isTouch});
}

void InputSystem::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    // The casts come before the range checks, so key and b may index the arrays only where
    // validKey or validButton holds.
    const size_t key = static_cast<size_t>(e.key);
    const bool validKey = e.key != KeyCode::None && static_cast<int>(e.key) < kKeyCodeCount;
    const bool validButton = e.button >= 0 && e.button < kButtons;
    const size_t b = static_cast<size_t>(e.button);
    switch (e.type) {
    case T::KeyDown:
        // Repeated downs for a held key are ignored, so GetKeyDown shows once per press.
        if (validKey && !_keyHeld[key]) {
            _keyHeld[key] = true;
            _keyDown[key] = true;
            if (e.key == KeyCode::Escape && cursorCaptured()) {
                EndCapture();
                _escapeReleasedCursor = true;
            }
        }
        break;
    case T::KeyUp:
        // A release with no matching press is dropped, such as one arriving after FocusLost has
        // already released the key.
        if (validKey && _keyHeld[key]) {
            _keyHeld[key] = false;
            _keyUp[key] = true;
        }
        break;
    case T::MouseDown:
        if (!cursorCaptured())
            _mousePosition = e.position;
        if (validButton && !_buttonHeld[b]) {
            _buttonHeld[b] = true;
            _buttonDown[b] = true;
            if (e.button == 0 && _mouseEmulatesTouch)
                TouchDown(kEmulatedFinger, e.position);
            // Comes after the position update above, because capture freezes _mousePosition and it
            // should rest at this press.
            MaybeCapture(e);
            if (e.button == 0)
                AddEdge(PointerInfo::kMouseId, _mousePosition, true, false);
        }
        break;
    case T::MouseUp:
        if (!cursorCaptured())
            _mousePosition = e.position;
        if (validButton && _buttonHeld[b]) {
            _buttonHeld[b] = false;
            _buttonUp[b] = true;
            if (e.button == 0) {
                TouchEnd(kEmulatedFinger, e.position, false, true);
                AddEdge(PointerInfo::kMouseId, _mousePosition, false, false);
            }
            // Only the button that began the capture ends it. The position was left alone above,
            // so it stays at the capture point until a later event moves it.
            if (e.button == _captureButton)
                EndCapture();
        }
        break;
    case T::MouseMove:
        // A captured cursor is hidden: its motion turns the view, it does not move the pointer.
        if (!cursorCaptured())
            _mousePosition = e.position;
        // Adds up even while captured, since this motion is what turns the view.
        _mouseDelta += e.delta;
        if (_buttonHeld[0])
            TouchMove(kEmulatedFinger, e.position);
        break;
    case T::Scroll:
        _scroll += e.delta;
        break;
    case T::TouchDown:
        TouchDown(e.fingerId, e.position);
        break;
    case T::TouchMove:
        TouchMove(e.fingerId, e.position);
        break;
    case T::TouchUp:
        TouchEnd(e.fingerId, e.position, false, true);
        break;
    case T::TouchCancel:
        TouchEnd(e.fingerId, {}, true, false);
        break;
    case T::FocusLost:
        EndCapture();
        for (size_t i = 0; i < _keyHeld.size(); ++i)
            if (_keyHeld[i]) {
                _keyHeld[i] = false;
                _keyUp[i] = true;
            }
        // Must precede the loop below, which clears the held flag tested here.
        if (_buttonHeld[0])
            AddEdge(PointerInfo::kMouseId, _mousePosition, false, false);
        for (size_t i = 0; i < _buttonHeld.size(); ++i)
            if (_buttonHeld[i]) {
                _buttonHeld[i] = false;
                _buttonUp[i] = true;
            }
        for (Touch& t : _touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
                t.phase = TouchPhase::Canceled;
                if (Listed(t.fingerId))
                    AddEdge(t.fingerId, t.position, false, true);
            }
        break;
    }
}

void InputSystem::SetAxis(InputAxis axis) {
    for (AxisState& s : _axes)
        if (s.axis.name == axis.name) {
            // Replacing an axis also drops its current value and raw reading to 0.
            s = AxisState{std::move(axis)};
            return;
        }
    _axes.push_back(AxisState{std::move(axis)});
}

// Lasts only until the next UpdateAxes: a key still held sets raw again and eases up from 0.
void InputSystem::ResetInputAxes() {
    for (AxisState& s : _axes)
        s.value = s.raw = 0.0f;
}

void InputSystem::UpdateAxes(float dt) {
    // Called twice a frame: with dt 0 in the input step (raw values and the mouse), then with the frame's
    // delta time after the fixed steps (the eased key axes move). Under a hold every axis rests at 0.
    for (AxisState& s : _axes) {
        if (!Readable()) {
            s.value = s.raw = 0.0f;
            continue;
        }
        const InputAxis& a = s.axis;
        float raw = 0.0f;
        switch (a.source) {
        case InputAxis::Source::Keys: {
            const bool pos = GetKey(a.positive) || GetKey(a.altPositive);
            const bool neg = GetKey(a.negative) || GetKey(a.altNegative);
            // Opposite keys together give 1 - 1 = 0, so the axis falls back at gravity as if
            // neither were pressed.
            raw = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
            if (a.invert)
                raw = -raw;
            // Towards the pressed direction at sensitivity, back to rest at gravity; snap skips the
            // crossing of 0 when the direction flips.
            float v = s.value;
            if (raw != 0.0f) {
                // With v at -0.4 and raw at 1 the product is negative, so easing restarts from 0.
                // This happens even when dt is 0.
                if (a.snap && v * raw < 0.0f)
                    v = 0.0f;
                // For example, sensitivity 3 and dt 0.1 move v from 0 to 0.3; it stops at raw.
                v = Mathf::MoveTowards(v, raw, a.sensitivity * dt);
            } else {
                v = Mathf::MoveTowards(v, 0.0f, a.gravity * dt);
            }
            s.value = v;
            s.raw = raw;
            // Skips the shared tail, which would invert raw a second time and overwrite the eased
            // value.
            continue;
        }
        case InputAxis::Source::MouseX:
            // Not scaled by dt: the delta is already the frame's total, so both calls in a frame
            // give the same value.
            raw = _mouseDelta.x * a.sensitivity;
            break;
        case InputAxis::Source::MouseY:
            raw = _mouseDelta.y * a.sensitivity;
            break;
        case InputAxis::Source::MouseWheel:
            raw = _scroll.y * a.sensitivity;
            break;
        }
        if (a.invert)
            raw = -raw;
        s.value = s.raw = raw;
    }
}

const InputSystem::AxisState* InputSystem::FindAxis(std::string_view name) const {
    for (const AxisState& s : _axes)
        if (s.axis.name == name)
            return &s;
    // The list of reported names is mutable so that this const lookup can log a name once, not on
    // every read.
    if (std::find(_unknownAxesReported.begin(), _unknownAxesReported.end(), name) ==
        _unknownAxesReported.end()) {
        _unknownAxesReported.emplace_back(name);
        LogError(fmt::format("Input axis '{}' is not set up", name));
    }
    return nullptr;
}

// A hold taken mid-frame reads as zero at once, before the next input step rests the axes.
float InputSystem::GetAxis(std::string_view name) const {
    // The lookup comes before the hold check, so an unknown name is reported even while reads are
    // suspended.
    const AxisState* s = FindAxis(name);
    return s && Readable() ? s->value : 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    const AxisState* s = FindAxis(name);
    return s && Readable() ? s->raw : 0.0f;
}

bool InputSystem::EndsAt(int pointerId, Vector2 position) const {
    // Searches from the back because a pointer can have several samples and only the latest tells
    // where it ended.
    for (auto it = _pointers.rbegin(); it != _pointers.rend(); ++it)
        if (it->pointerId == pointerId)
            return it->position == position;
    return false;
}

void InputSystem::BuildPointers() {
    // The frame's presses and releases are listed already, in order; then each pointer where the frame leaves
    // it, unless its last edge already says so.
    for (const Touch& t : _touches) {
        // A finger pressed at (10, 10) and dragged to (12, 10) in one frame fails the EndsAt test,
        // so a plain held sample at (12, 10) follows its press.
        if (!Listed(t.fingerId) || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled ||
            EndsAt(t.fingerId, t.position))
            continue;
        _pointers.push_back(
            PointerInfo{.pointerId = t.fingerId, .position = t.position, .isDown = true, .isTouch = true});
    }
    // Needs no button, so the UI can follow a hovering mouse. After a release at (5, 5) and a move
    // to (8, 5), a second sample with isDown false is added.
    if (!EndsAt(PointerInfo::kMouseId, _mousePosition))
        _pointers.push_back(PointerInfo{.pointerId = PointerInfo::kMouseId,
                                        .position = _mousePosition,
                                        .isDown = _buttonHeld[0],
                                        .isTouch = false});
}

} // namespace engine
