#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8 into code points, appending to `out`. Malformed or overlong sequences, surrogates and
// values above U+10FFFF each become one U+FFFD, so broken text shows a box instead of ending the label.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

} // namespace engine
