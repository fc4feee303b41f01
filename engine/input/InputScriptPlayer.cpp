/*
 * Replays a parsed script by posting ordinary input events, so scripted input takes the same path
 * through InputSystem as events from the window. Feed runs once per input step: it posts the
 * releases owed from the step before, then fires script events from _next on until one is not yet
 * due. Fire translates an event and may leave a release in _owed for the next step. _pointer
 * follows the position posted so far, since posted events are applied only after Feed returns.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#include <fmt/format.h>

namespace engine {

InputScriptPlayer::InputScriptPlayer(InputScript script) : _script(std::move(script)) {
    _owed.reserve(8);
    _owedNow.reserve(8);
}

void InputScriptPlayer::Feed(InputSystem& input, int64_t frame, double seconds) {
    // Releases owed by last frame's presses and clicks come first, so a press lasts exactly one frame.
    _owedNow.swap(_owed);
    // The swap leaves _owed empty for the releases that Fire adds below. A press fired at frame 12
    // posts its down there and its up here at frame 13, ahead of any new down for the same key,
    // which would be ignored while the key still counted as held.
    for (const InputEvent& e : _owedNow)
        input.Post(e);
    _owedNow.clear();
    // Events posted earlier in this step are not applied yet: track the pointer here.
    _pointer = input.mousePosition();
    const auto& events = _script.events();
    while (_next < events.size()) {
        const InputScriptEvent& e = events[_next];
        // The small tolerance absorbs rounding in accumulated time: ten steps of 0.1 add up to
        // slightly less than 1.0, yet an event at 1.0 still fires. Comparing with >= lets an event
        // whose moment was passed fire late instead of being lost.
        const bool due = e.frame ? frame >= *e.frame : seconds + 1e-9 >= *e.time;
        if (!due)
            break;
        // Advances before firing, so an event that fails, such as a click on an unknown path, is
        // used up and does not block the rest.
        ++_next;
        Fire(input, e);
    }
}

void InputScriptPlayer::PointerTo(InputSystem& input, Vector2 position, bool asMotion) {
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.position = position;
    // Moves within one step add up: from x 100 to 130 and then to 150 gives deltas of 30 and 20,
    // which the input system sums to 50.
    move.delta = asMotion ? position - _pointer : Vector2::Zero();
    input.Post(move);
    _pointer = position;
}

void InputScriptPlayer::Fire(InputSystem& input, const InputScriptEvent& e) {
    using K = InputScriptEvent::Kind;
    using T = InputEvent::Type;
    InputEvent out;
    out.key = e.key;
    out.button = e.button;
    out.fingerId = e.touchId;
    switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
        out.type = e.kind == K::KeyDown ? T::KeyDown : T::KeyUp;
        input.Post(out);
        return;
    case K::KeyPress:
        out.type = T::KeyDown;
        input.Post(out);
        out.type = T::KeyUp;
        _owed.push_back(out);
        return;
    case K::PointerMove:
        PointerTo(input, *e.position);
        return;
    case K::PointerDown:
    case K::PointerUp:
    case K::PointerClick:
        if (e.position)
            PointerTo(input, *e.position);
        out.position = _pointer;
        out.type = e.kind == K::PointerUp ? T::MouseUp : T::MouseDown;
        input.Post(out);
        if (e.kind == K::PointerClick) {
            out.type = T::MouseUp;
            // The release keeps the position of the press, so the click ends where it began.
            _owed.push_back(out);
        }
        return;
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
        out.type = e.kind == K::TouchDown   ? T::TouchDown
                   : e.kind == K::TouchMove ? T::TouchMove
                   : e.kind == K::TouchUp   ? T::TouchUp
                                            : T::TouchCancel;
        // Applying a TouchUp writes the event's position into the touch, so an up without
        // coordinates borrows the finger's position from the touch list. A cancel ignores the
        // position.
        if (e.position)
            out.position = *e.position;
        else
            for (const Touch& t : input.touches())
                if (t.fingerId == e.touchId)
                    out.position = t.position;
        input.Post(out);
        return;
    case K::Scroll:
        out.type = T::Scroll;
        out.delta = e.scroll;
        input.Post(out);
        return;
    case K::Click: {
        const InputSystem::ClickResolver& resolve = input.clickResolver();
        if (!resolve) {
            LogError(fmt::format("input script '{}': cannot click '{}': nothing resolves UI paths",
                                 _script.source(), e.path));
            return;
        }
        std::optional<Vector2> point = resolve(e.path);
        if (!point) {
            LogError(
                fmt::format("input script '{}': no clickable UI object at '{}'", _script.source(), e.path));
            return;
        }
        // A tap on the object: the pointer is put there, it does not travel, so mouse look sees no swing.
        PointerTo(input, *point, false);
        out.position = *point;
        out.button = 0;
        out.type = T::MouseDown;
        input.Post(out);
        out.type = T::MouseUp;
        _owed.push_back(out);
        return;
    }
    }
}

} // namespace engine
