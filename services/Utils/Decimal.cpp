#include "services/Utils/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Quorval::Master {
namespace {

constexpr int MAX_SCALE = 28;
// The largest magnitude a 96-bit decimal mantissa holds.
constexpr double MAX_MAGNITUDE = 79228162514264337593543950335.0;

} // namespace

Decimal Decimal::FromParts(int64_t mantissa, int exponent) {
    Decimal d;
    // Each pass drops one digit and rounds: 35 at exponent -29 becomes 4 at -28, while 25 becomes
    // 2, as 2 is already even.
    while (exponent < -MAX_SCALE && mantissa != 0) {
        const int64_t rest = mantissa % 10;
        mantissa /= 10;
        const int64_t absRest = rest < 0 ? -rest : rest;
        // Half to even; the rest below the dropped digit is already gone, as in the decimal type's rescale.
        if (absRest > 5 || (absRest == 5 && (mantissa % 2 != 0)))
            mantissa += rest < 0 ? -1 : 1;
        ++exponent;
    }
    // Zero leaves before the loop below, which would never end on it, and keeps exponent 0 so that
    // all zeros compare equal.
    if (mantissa == 0)
        return d;
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    d.mantissa = mantissa;
    d.exponent = exponent;
    return d;
}

std::optional<Decimal> Decimal::FromDouble(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= MAX_MAGNITUDE)
        return std::nullopt;
    if (value == 0.0)
        return Decimal();
    // 15 significant digits: d.dddddddddddddde+XX, written without the locale.
    char text[40];
    const std::to_chars_result r = std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific, 14);
    std::string_view s(text, static_cast<size_t>(r.ptr - text));
    const size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    // atoi accepts the "+" of an exponent such as "+01", and the string copy gives it the
    // terminator it needs.
    const int exp10 = std::atoi(std::string(s.substr(e + 1)).c_str());
    int64_t mantissa = 0;
    for (char c : digits)
        mantissa = mantissa * 10 + (c - '0');
    if (value < 0)
        mantissa = -mantissa;
    // 12.5 prints as 1.25000000000000e+01: 15 digits and exponent 1 - 15 + 1 = -13, which
    // FromParts strips to 125 at -1.
    return FromParts(mantissa, exp10 - static_cast<int>(digits.size()) + 1);
}

double Decimal::ToDouble() const {
    const std::string text = ToString();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Decimal::ToString() const {
    if (mantissa == 0)
        return "0";
    // Negating as unsigned keeps the lowest int64_t from overflowing.
    std::string digits = std::to_string(mantissa < 0 ? -static_cast<uint64_t>(mantissa)
                                                      : static_cast<uint64_t>(mantissa));
    std::string out = mantissa < 0 ? "-" : "";
    if (exponent >= 0) {
        out += digits;
        out.append(static_cast<size_t>(exponent), '0');
        return out;
    }
    const size_t decimals = static_cast<size_t>(-exponent);
    // 123 at exponent -4 gets one padding zero and becomes "0.0123"; 125 at -1 splits into "12.5".
    if (digits.size() <= decimals) {
        out += "0.";
        out.append(decimals - digits.size(), '0');
        out += digits;
    } else {
        out += digits.substr(0, digits.size() - decimals);
        out += '.';
        out += digits.substr(digits.size() - decimals);
    }
    return out;
}

} // namespace Quorval::Master
