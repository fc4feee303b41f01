/*
 * Maps key codes to names and back through one table indexed by the enum's numeric value.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

// The order must match KeyCode entry for entry, or names shift to the wrong keys. Too many names
// fail to compile, but too few leave empty entries at the end.
constexpr std::array<std::string_view, kKeyCodeCount> kNames{
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Space",       "Return",
    "Escape",     "Backspace",   "Tab",
    "Delete",     "LeftArrow",   "RightArrow",
    "UpArrow",    "DownArrow",   "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",
};

} // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    // Values outside the table, Count included, read as "None".
    return i >= 0 && i < kKeyCodeCount ? kNames[static_cast<size_t>(i)] : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Starts at 1, so the text "None" yields no key instead of KeyCode::None.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name)
            return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace engine
