#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tumblewick {

// The nickname text resource that bots and the leaderboard share: one name per line, lines split at CR, LF
// or both, each trimmed of surrounding white space, empty lines skipped.
struct NicknameList {
    [[nodiscard]] static std::vector<std::string> Parse(std::string_view text);
    // The parsed names of the text resource `resourceName`; empty when it is missing (logged by the resource
    // loader) or holds no names.
    [[nodiscard]] static std::vector<std::string> Load(std::string_view resourceName);
};

} // namespace Tumblewick
