#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Timed input for tests, benchmarks and reproducible headless sessions. A JSON file:
//
//   { "events": [
//       { "frame": 10, "key": "W", "action": "down" },            // held from frame 10 ...
//       { "time": 2.5, "key": "W", "action": "up" },              // ... until 2.5 s of real time
//       { "frame": 12, "key": "Space", "action": "press" },       // down at frame 12, up at frame 13
//       { "frame": 20, "pointer": "down", "x": 270, "y": 480 },   // mouse (left button unless "button")
//       { "frame": 21, "pointer": "move", "x": 300, "y": 480 },
//       { "frame": 22, "pointer": "up" },                         // where the pointer is
//       { "frame": 23, "pointer": "click", "x": 10, "y": 10 },    // down, and up the frame after
//       { "frame": 30, "touch": "down", "id": 1, "x": 100, "y": 100 },  // also "move", "up", "cancel"
//       { "frame": 40, "scroll": 1 },                             // wheel steps away from the player
//       { "frame": 50, "click": "Canvas/Panel/Button" }           // press and release on that UI object
//   ] }
//
// Each event says when with exactly one of "frame" (the frame number, the first frame is 1) or "time"
// (seconds of unscaled time since start: not frozen by a paused game, exact under the stepped clock). The
// events fire in file order: one waits for those before it, so a later event with an earlier time fires
// right after its predecessor. Coordinates are pixels from the bottom-left corner. Touch ids are 1 or more
// (0 is the mouse's emulated touch). A "click" on a path asks the registered UI resolver for the object's
// screen point when it fires and puts the pointer there without a mouse motion (no delta); without a
// resolver, or for a path it does not know, the click is skipped with an error naming the path. Unknown fields, keys and actions are errors naming the file and the event.
struct InputScriptEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        KeyPress,
        PointerDown,
        PointerMove,
        PointerUp,
        PointerClick,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Scroll,
        Click,
    };
    std::optional<int64_t> frame;
    std::optional<double> time;
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;
    std::optional<Vector2> position;
    int touchId = 1;
    Vector2 scroll;
    std::string path;
};

class InputScript {
public:
    // None, with an error naming the file (and the event and field), when it cannot be read or is wrong.
    [[nodiscard]] static std::optional<InputScript> Load(const std::string& path);
    [[nodiscard]] static std::optional<InputScript> Parse(const std::string& text,
                                                          const std::string& sourceName);

    [[nodiscard]] const std::vector<InputScriptEvent>& events() const { return _events; }
    [[nodiscard]] const std::string& source() const { return _source; }

private:
    std::vector<InputScriptEvent> _events;
    std::string _source;
};

} // namespace engine
