/*
 * Turns a text resource into a list of names by cutting it at line breaks and trimming each piece;
 * order and duplicates are kept.
 */
#include "game/Bots/NicknameList.h"

#include "engine/core/Resources.h"

namespace Tumblewick {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<std::string> NicknameList::Parse(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    // The bound includes text.size() because a text ending in a break leaves start there, where
    // substr still gives an empty piece. In "Al\r\nBo" the CR and LF are separate breaks, and the
    // empty piece between them is skipped.
    while (start <= text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        const std::string_view line =
            Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!line.empty())
            names.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return names;
}

std::vector<std::string> NicknameList::Load(std::string_view resourceName) {
    return Parse(engine::Resources::LoadText(resourceName));
}

} // namespace Tumblewick
