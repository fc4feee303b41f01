#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace Tumblewick {

// Small pictures written as text, so the ragdoll cards and other icons stay designer data that reads and
// diffs like the rest of assets/. A ".pic" file is JSON: a palette of one-character keys to "#RRGGBB" or
// "#RRGGBBAA" colours, and the rows of the picture, top row first, one key per pixel:
//
//   { "palette": { ".": "#00000000", "o": "#f2c48d" },
//     "rows": [ ".o.", "ooo" ] }
//
// Pictures are drawn with point filtering, so each key stays a crisp square when scaled up.
class TextPicture {
public:
    // The picture, or null with the reason (naming the row, column or palette key) in `error`.
    [[nodiscard]] static std::shared_ptr<engine::Texture2D>
    Decode(const std::string& name, const std::string& text, std::string& error);
    // Lets the asset database load ".pic" files; part of RegisterGameTypes. Main thread, at start-up.
    static void RegisterLoader();
};

} // namespace Tumblewick
