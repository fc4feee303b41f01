#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Why a JSON text was refused: where (byte offset), at which value ("fields.Settings._rate", "[3]"; empty
// for the top level) and what.
struct JsonTextProblem {
    size_t offset = 0;
    std::string path;
    std::string what;
};

// Reads JSON text into a tree (keys in text order) without throwing and without deep recursion: the
// nesting depth is checked by a streaming pass before anything is built, so a text nested deeper than
// maxDepth is refused cheaply, whatever its depth. Syntax errors and numbers outside the range of a
// double ("1e999") are refused with their position and the value's path.
[[nodiscard]] bool ReadJsonText(std::string_view text, int maxDepth, nlohmann::ordered_json& out,
                                JsonTextProblem& problem);

} // namespace engine
