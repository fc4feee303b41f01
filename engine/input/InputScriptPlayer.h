#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"

#include <cstdint>
#include <vector>

namespace engine {

class InputSystem;

// Plays an input script into the input system, at the start of each frame's input step. Releases that a
// "press" or a "click" owes are posted one frame after their press.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);

    // Posts everything due at this frame. frame counts from 1; seconds is the unscaled time the game has
    // played since start (TimeState::unscaledPlayedTime): a script keeps going while the game is paused, and
    // a key held for 4 s is held for 4 s of the game's walking however long its frames stall.
    void Feed(InputSystem& input, int64_t frame, double seconds);
    [[nodiscard]] bool Finished() const { return _next >= _script.events().size() && _owed.empty(); }
    [[nodiscard]] size_t EventsFired() const { return _next; }
    [[nodiscard]] const InputScript& Script() const { return _script; }

private:
    void Fire(InputSystem& input, const InputScriptEvent& event);
    // Moves the pointer; as motion the move has the travelled distance as its delta, otherwise none.
    void PointerTo(InputSystem& input, Vector2 position, bool asMotion = true);

    InputScript _script;
    size_t _next = 0;
    Vector2 _pointer;
    std::vector<InputEvent> _owed;
    std::vector<InputEvent> _owedNow;
};

} // namespace engine
