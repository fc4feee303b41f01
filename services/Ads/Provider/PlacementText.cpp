#include "services/Ads/Provider/PlacementText.h"

namespace Quorval::Master {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of "_d+.d+.d+.d+" starting at `at`, or 0. Digit runs are taken whole (a digit is never a dot,
// so the greedy reading is the only one).
size_t VersionSuffixLength(std::string_view text, size_t at) {
    if (text[at] != '_')
        return 0;
    size_t i = at + 1;
    for (int group = 0; group < 4; ++group) {
        if (group > 0) {
            if (i >= text.size() || text[i] != '.')
                return 0;
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == start)
            return 0;
    }
    return i - at;
}

} // namespace

std::string PlacementText::AppendVersion(std::string_view placement, std::string_view version) {
    if (placement.empty())
        return {};
    std::string out(placement);
    out += '_';
    out += version;
    return out;
}

std::string PlacementText::StripVersions(std::string_view placement) {
    std::string out;
    out.reserve(placement.size());
    size_t i = 0;
    while (i < placement.size()) {
        const size_t length = VersionSuffixLength(placement, i);
        if (length > 0) {
            i += length;
        } else {
            out += placement[i];
            ++i;
        }
    }
    return out;
}

} // namespace Quorval::Master
