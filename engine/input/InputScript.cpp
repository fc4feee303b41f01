/*
 * Turns the JSON text of an input script into a checked list of events. Load reads the file and
 * hands its text to Parse, which checks the outer object and then runs ParseEvent on the array
 * entries in order. A Reader carries the script name, the entry's index and the first error
 * through the helpers, which signal failure by returning false. One bad entry rejects the whole
 * script, so a caller gets a complete script or none. Timing is not looked at beyond its form:
 * events keep their file order and are not sorted.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

using json = nlohmann::json;

// Error context for one event. It refers to the source name without owning it, so it must not
// outlive the string given to Parse. The index counts from 0: the first event of the file is
// reported as event 0.
struct Reader {
    const std::string& source;
    size_t index;
    std::string error;

    // Keeps the first message and drops later ones, so the most direct cause is reported. The
    // constant false result lets a caller record the error and leave in one return statement.
    bool Fail(std::string message) {
        if (error.empty())
            error = fmt::format("input script '{}': event {}: {}", source, index, message);
        return false;
    }
};

// False means either that the field is absent or that it has the wrong type; only the second sets
// r.error. Callers must look at r.error to tell an optional field left out from a faulty one.
bool ReadNumber(Reader& r, const json& e, const char* field, float& out) {
    const auto it = e.find(field);
    if (it == e.end())
        return false;
    if (!it->is_number())
        return r.Fail(fmt::format("\"{}\" must be a number", field));
    out = it->get<float>();
    return true;
}

bool ReadPosition(Reader& r, const json& e, std::optional<Vector2>& out, bool required) {
    float x = 0, y = 0;
    const bool hasX = ReadNumber(r, e, "x", x);
    const bool hasY = ReadNumber(r, e, "y", y);
    // Has to come before the pair check: with a text "x" and a numeric "y", hasX is false because
    // of the type, and the pair check alone would misread that as a missing field.
    if (!r.error.empty())
        return false;
    if (hasX != hasY)
        return r.Fail("\"x\" and \"y\" come together");
    if (hasX)
        out = Vector2{x, y};
    else if (required)
        return r.Fail("needs \"x\" and \"y\"");
    return true;
}

// Fills out from one JSON entry, in stages: field names, timing, the single kind, then the fields
// of that kind. On failure out may be partly filled, so the caller must discard it. The lookups
// with [] on the const object need the key to exist, which is why a contains check precedes them.
bool ParseEvent(Reader& r, const json& e, InputScriptEvent& out) {
    if (!e.is_object())
        return r.Fail("must be an object");
    static const char* const known[] = {"frame", "time", "key",   "action", "pointer", "button",
                                        "x",     "y",    "touch", "id",     "scroll",  "click"};
    // Rejecting unknown names turns a misspelt field into an error; otherwise the event would
    // quietly run with a default in its place.
    for (const auto& [name, value] : e.items()) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || name == k;
        if (!ok)
            return r.Fail(fmt::format("unknown field \"{}\"", name));
    }
    const bool hasFrame = e.contains("frame");
    const bool hasTime = e.contains("time");
    // Equal flags mean both fields or neither. After this check exactly one of out.frame and
    // out.time gets set, and the player relies on that when it reads time without testing it.
    if (hasFrame == hasTime)
        return r.Fail("needs exactly one of \"frame\" and \"time\"");
    if (hasFrame) {
        if (!e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 1)
            return r.Fail("\"frame\" must be a whole number from 1");
        out.frame = e["frame"].get<int64_t>();
    } else {
        if (!e["time"].is_number() || e["time"].get<double>() < 0.0)
            return r.Fail("\"time\" must be a number of seconds, 0 or more");
        out.time = e["time"].get<double>();
    }

    int kinds = 0;
    for (const char* k : {"key", "pointer", "touch", "scroll", "click"})
        kinds += e.contains(k) ? 1 : 0;
    // With exactly one kind present, the branches below can be tested in turn, and whatever
    // reaches the end must be a click.
    if (kinds != 1)
        return r.Fail("needs exactly one of \"key\", \"pointer\", \"touch\", \"scroll\" and \"click\"");

    // Reads a field that must be a string. The caller has to know that the field is present.
    auto text = [&](const char* field, std::string& value) {
        if (!e[field].is_string())
            return r.Fail(fmt::format("\"{}\" must be text", field));
        value = e[field].get<std::string>();
        return true;
    };
    std::string value;
    if (e.contains("key")) {
        if (!text("key", value))
            return false;
        std::optional<KeyCode> key = KeyCodeFromName(value);
        if (!key)
            return r.Fail(fmt::format("unknown key \"{}\"", value));
        out.key = *key;
        std::string action;
        if (!e.contains("action"))
            return r.Fail("a key event needs \"action\": \"down\", \"up\" or \"press\"");
        if (!text("action", action))
            return false;
        if (action == "down")
            out.kind = InputScriptEvent::Kind::KeyDown;
        else if (action == "up")
            out.kind = InputScriptEvent::Kind::KeyUp;
        else if (action == "press")
            out.kind = InputScriptEvent::Kind::KeyPress;
        else
            return r.Fail(fmt::format("unknown key action \"{}\"", action));
        return true;
    }
    // Key events have already returned, so an action found here sits on another kind of event.
    if (e.contains("action"))
        return r.Fail("\"action\" belongs to key events");
    if (e.contains("pointer")) {
        if (!text("pointer", value))
            return false;
        using K = InputScriptEvent::Kind;
        if (value == "down")
            out.kind = K::PointerDown;
        else if (value == "move")
            out.kind = K::PointerMove;
        else if (value == "up")
            out.kind = K::PointerUp;
        else if (value == "click")
            out.kind = K::PointerClick;
        else
            return r.Fail(fmt::format("unknown pointer action \"{}\"", value));
        if (e.contains("button")) {
            if (!e["button"].is_number_integer() || e["button"].get<int>() < 0 || e["button"].get<int>() > 2)
                return r.Fail("\"button\" must be 0 (left), 1 (right) or 2 (middle)");
            out.button = e["button"].get<int>();
        }
        // A move or click must say where. A down or up may leave the position out, and the player
        // then uses the pointer's current place.
        return ReadPosition(r, e, out.position, out.kind == K::PointerMove || out.kind == K::PointerClick);
    }
    if (e.contains("button"))
        return r.Fail("\"button\" belongs to pointer events");
    if (e.contains("touch")) {
        if (!text("touch", value))
            return false;
        using K = InputScriptEvent::Kind;
        if (value == "down")
            out.kind = K::TouchDown;
        else if (value == "move")
            out.kind = K::TouchMove;
        else if (value == "up")
            out.kind = K::TouchUp;
        else if (value == "cancel")
            out.kind = K::TouchCancel;
        else
            return r.Fail(fmt::format("unknown touch action \"{}\"", value));
        if (!e.contains("id") || !e["id"].is_number_integer() || e["id"].get<int>() < 1)
            return r.Fail("a touch needs \"id\", a whole number from 1");
        out.touchId = e["id"].get<int>();
        // Up and cancel may omit the position because they refer to a finger that is already down.
        return ReadPosition(r, e, out.position, out.kind == K::TouchDown || out.kind == K::TouchMove);
    }
    if (e.contains("id"))
        return r.Fail("\"id\" belongs to touch events");
    if (e.contains("scroll")) {
        out.kind = InputScriptEvent::Kind::Scroll;
        // A plain number is vertical: 1 becomes (0, 1), while [2, -1] is taken as x 2 and y -1.
        if (e["scroll"].is_number()) {
            out.scroll = {0.0f, e["scroll"].get<float>()};
        } else if (e["scroll"].is_array() && e["scroll"].size() == 2 && e["scroll"][0].is_number() &&
                   e["scroll"][1].is_number()) {
            out.scroll = {e["scroll"][0].get<float>(), e["scroll"][1].get<float>()};
        } else {
            return r.Fail("\"scroll\" must be a number (vertical steps) or [x, y]");
        }
        return true;
    }
    out.kind = InputScriptEvent::Kind::Click;
    if (!text("click", out.path))
        return false;
    if (out.path.empty())
        return r.Fail("\"click\" needs the path of a UI object");
    return true;
}

} // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& sourceName) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        LogError(fmt::format("input script '{}': not valid JSON", sourceName));
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        LogError(fmt::format("input script '{}': needs an object with an \"events\" array", sourceName));
        return std::nullopt;
    }
    for (const auto& [name, value] : doc.items())
        if (name != "events") {
            LogError(fmt::format("input script '{}': unknown field \"{}\"", sourceName, name));
            return std::nullopt;
        }
    InputScript script;
    script._source = sourceName;
    const json& events = doc["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        // A fresh Reader and event for every entry, so no error or field carries over from the one
        // before.
        Reader reader{sourceName, i, {}};
        InputScriptEvent event;
        if (!ParseEvent(reader, events[i], event)) {
            LogError(reader.error);
            return std::nullopt;
        }
        script._events.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
    // Binary mode hands the bytes to the parser without newline translation. An empty file opens
    // normally and is then rejected by Parse as invalid JSON.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError(fmt::format("input script '{}': cannot read the file", path));
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

} // namespace engine
