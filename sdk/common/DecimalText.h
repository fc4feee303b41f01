#pragma once

#include <string_view>

namespace sdk {

// An exact base-10 amount written as text: optional minus, digits, optional point and digits ("0.0125",
// "-3", "12."), no exponent, no blanks. The SDKs take money as such text so no binary rounding creeps in.
[[nodiscard]] constexpr bool IsDecimalText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

} // namespace sdk
