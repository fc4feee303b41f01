#include "engine/storage/RecordValue.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

RecordJson EncodeNonFinite(double value) {
    if (std::isnan(value))
        return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

} // namespace

RecordJson EncodeFloat(float value) {
    if (!std::isfinite(value))
        return EncodeNonFinite(value);
    // The JSON writer prints doubles as their shortest round-trip text. Widening the float as is would
    // print its exact binary value ("0.100000001490116"); instead store the double nearest to the float's
    // own shortest text, which prints as that text and still narrows back to the same float.
    char text[32];
    std::to_chars_result printed = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars_result parsed = std::from_chars(text, printed.ptr, shortest);
    if (printed.ec == std::errc() && parsed.ec == std::errc() && static_cast<float>(shortest) == value)
        return shortest;
    return static_cast<double>(value);
}

RecordJson EncodeDouble(double value) {
    if (!std::isfinite(value))
        return EncodeNonFinite(value);
    return value;
}

bool DecodeDouble(const RecordJson& json, double& out) {
    if (json.is_number()) {
        out = json.get<double>();
        return true;
    }
    if (!json.is_string())
        return false;
    const std::string& text = json.get_ref<const std::string&>();
    if (text == "NaN")
        out = std::nan("");
    else if (text == "Infinity")
        out = HUGE_VAL;
    else if (text == "-Infinity")
        out = -HUGE_VAL;
    else
        return false;
    return true;
}

std::string Bracketed(std::string_view text) {
    std::string segment;
    segment.reserve(text.size() + 2);
    segment += '[';
    segment += text;
    segment += ']';
    return segment;
}

bool ParseInt32(std::string_view text, int32_t& out) {
    if (text.empty() || text.front() == '+')
        return false;
    std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace engine
