/*
 * Formats numbers, bools and text into strings by way of one decimal form, Digits. Integers and
 * floating-point values are first turned into Digits, then rounded and laid out by General,
 * Standard or Custom, depending on the format text. An unsupported format travels up as nullopt,
 * and the public functions that accept format text answer it by copying that text or placeholder
 * unchanged. NaN and infinities are handled before any digits are made, because Digits cannot hold
 * them.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

namespace {

// Significant decimal digits with the point's position: value = 0.d1d2d3... x 10^scale.
// Digits carry no leading or trailing zeros; zero has no digits and scale 0.
struct Digits {
    std::string digits;
    // Counts the digits before the point: 123.45 is "12345" with scale 3, and 0.05 is "5" with
    // scale -1.
    int scale = 0;
    bool negative = false;
};

// Restores the invariant after digits were cut or copied. Dropping trailing zeros leaves scale
// alone because the point is counted from the left: 1200 becomes "12" with scale 4.
void Trim(Digits& d) {
    size_t end = d.digits.find_last_not_of('0');
    d.digits.resize(end == std::string::npos ? 0 : end + 1);
    if (d.digits.empty())
        d.scale = 0;
}

Digits FromMagnitude(bool negative, uint64_t magnitude) {
    Digits d;
    d.negative = negative;
    if (magnitude != 0) {
        char buffer[24];
        char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
        d.digits.assign(buffer, end);
        d.scale = static_cast<int>(d.digits.size());
    }
    Trim(d);
    return d;
}

Digits FromSigned(int64_t value) {
    // Negating in unsigned arithmetic keeps INT64_MIN defined.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FromMagnitude(value < 0, magnitude);
}

// Parses the digits of to_chars output ("-123.456" or "1.2345e+07"), dropping sign, point and exponent.
Digits ParseDigits(std::string_view text, bool negative) {
    Digits d;
    d.negative = negative;
    int exponent = 0;
    size_t e = text.find('e');
    if (e != std::string_view::npos) {
        // from_chars rejects a leading plus sign, so it is stepped over; a minus sign is parsed as
        // part of the exponent.
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                        exponent);
        text = text.substr(0, e);
    }
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    size_t point = text.find('.');
    int integerDigits = static_cast<int>(point == std::string_view::npos ? text.size() : point);
    for (char c : text)
        if (c != '.')
            d.digits.push_back(c);
    d.scale = integerDigits + exponent;
    size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
    } else {
        d.digits.erase(0, first);
        d.scale -= static_cast<int>(first);
    }
    Trim(d);
    return d;
}

// Every digit of a finite double. The precision asked of to_chars covers the lowest set bit, so its output
// is exact and to_chars never rounds.
Digits ExactDigits(double value) {
    int exponent = 0;
    std::frexp(value, &exponent);
    // A double has 53 significant bits, so its lowest bit is worth no less than 2^(exponent - 53),
    // and a bit worth 2^-k needs k decimals. For 2.5 the exponent is 2, giving 51 decimals. 1074
    // is the limit set by the smallest subnormal, and values with exponent 53 or more are whole
    // numbers.
    int precision = std::clamp(53 - exponent, 0, 1074);
    char buffer[1500];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision).ptr;
    return ParseDigits(std::string_view(buffer, static_cast<size_t>(end - buffer)), std::signbit(value));
}

// Without a precision, to_chars writes the fewest digits that read back as the same T. The type
// must therefore stay float for floats: 0.1f gives "1" here, but widened to double it would give
// 0.10000000149011612.
template <class T>
Digits ShortestDigits(T value) {
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    return ParseDigits(std::string_view(buffer, static_cast<size_t>(end - buffer)), std::signbit(value));
}

// Keeps the first count digits, rounding half away from zero on the exact digits.
void RoundToCount(Digits& d, int count) {
    if (count >= static_cast<int>(d.digits.size()))
        return;
    if (count < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[static_cast<size_t>(count)] >= '5';
    d.digits.resize(static_cast<size_t>(count));
    if (up) {
        // Carries through trailing nines, which would turn into zeros and be trimmed anyway.
        // 1.2996 to four digits goes from "1299" to "12" to "13". If all were nines, as with 0.996
        // to two digits, the number becomes a single 1 and the point moves right by one.
        while (!d.digits.empty() && d.digits.back() == '9')
            d.digits.pop_back();
        if (d.digits.empty()) {
            d.digits.push_back('1');
            d.scale += 1;
        } else {
            d.digits.back() = static_cast<char>(d.digits.back() + 1);
        }
    }
    Trim(d);
}

// Positions outside the stored digits read as zero. This supplies the trailing zeros Trim removed
// and the zeros between the point and the first digit of a small number.
char DigitAt(const Digits& d, int position) {
    return position >= 0 && position < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<size_t>(position)]
               : '0';
}

// Integer digits, at least minDigits of them (padded with leading zeros), optionally grouped by three.
std::string IntegerPart(const Digits& d, int minDigits, bool grouped) {
    std::string plain;
    for (int i = 0; i < d.scale; ++i)
        plain.push_back(DigitAt(d, i));
    // With scale 0 or below there are no integer digits yet, so a minimum of 0 yields an empty
    // string and a minimum of 1 yields "0". Padding comes before grouping, so added zeros are
    // grouped too.
    if (static_cast<int>(plain.size()) < minDigits)
        plain.insert(0, static_cast<size_t>(minDigits) - plain.size(), '0');
    if (!grouped)
        return plain;
    std::string out;
    for (size_t i = 0; i < plain.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one with 6
        // left and one with 3 left.
        if (i > 0 && (plain.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(plain[i]);
    }
    return out;
}

std::string FractionPart(const Digits& d, int count) {
    std::string out;
    // For 0.05 the scale is -1, so the first two decimals come from positions -1 and 0 and give
    // "05".
    for (int i = 0; i < count; ++i)
        out.push_back(DigitAt(d, d.scale + i));
    return out;
}

// "F" and "N": the sign stays on a negative value that rounds to zero.
std::string Standard(Digits d, int decimals, bool grouped) {
    decimals = std::clamp(decimals, 0, 99);
    // Digits to keep are those before the point plus the decimals. For 123.456 with two decimals
    // that is 3 + 2 = 5, giving "12346" and the text 123.46. Rounding must precede the layout
    // because a carry can change the scale.
    RoundToCount(d, d.scale + decimals);
    std::string out = d.negative ? "-" : "";
    out += IntegerPart(d, 1, grouped);
    if (decimals > 0) {
        out.push_back('.');
        out += FractionPart(d, decimals);
    }
    return out;
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return std::nullopt;
}

// The general format of the runtime's default ToString: exponent form when the point lies more than
// max(digit count, minExponentDigits) places right of the first digit, or more than 4 places left of it.
std::string General(const Digits& d, int minExponentDigits) {
    std::string out = d.negative ? "-" : "";
    if (d.digits.empty()) {
        out.push_back('0');
        return out;
    }
    // With a minimum of 15, 1e15 has scale 16 and prints as 1E+15, while 1e14 prints in full. On
    // the small side 0.0001 has scale -3 and stays plain, and 0.00001 becomes 1E-05.
    int limit = std::max(static_cast<int>(d.digits.size()), minExponentDigits);
    if (d.scale > limit || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out += d.digits.substr(1);
        }
        int exponent = d.scale - 1;
        out += exponent < 0 ? "E-" : "E+";
        std::string digits = std::to_string(std::abs(exponent));
        if (digits.size() < 2)
            digits.insert(digits.begin(), '0');
        out += digits;
        return out;
    }
    out += d.scale > 0 ? IntegerPart(d, 1, false) : "0";
    if (static_cast<int>(d.digits.size()) > d.scale) {
        out.push_back('.');
        out += FractionPart(d, static_cast<int>(d.digits.size()) - d.scale);
    }
    return out;
}

struct CustomPattern {
    int minIntegerDigits = 0;
    bool grouped = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Digit placeholders only: [#0,]* [. [0#]*]. Anything else (literals, %, E, sections) is not supported.
std::optional<CustomPattern> ParseCustom(std::string_view pattern) {
    CustomPattern p;
    size_t point = pattern.find('.');
    std::string_view integer = pattern.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    bool seenZero = false;
    int placeholders = 0;
    for (size_t i = 0; i < integer.size(); ++i) {
        char c = integer[i];
        if (c == '0' || c == '#') {
            seenZero |= c == '0';
            // Once a '0' has been seen, later '#' marks count as required digits too, so "#,##0"
            // asks for one digit and "0##" for three.
            p.minIntegerDigits += seenZero ? 1 : 0;
            ++placeholders;
        } else if (c == ',') {
            // Only a separator between placeholders groups; a trailing one would scale by 1000.
            if (placeholders == 0 || i + 1 >= integer.size())
                return std::nullopt;
            p.grouped = true;
        } else {
            return std::nullopt;
        }
    }
    for (size_t i = 0; i < fraction.size(); ++i) {
        char c = fraction[i];
        if (c != '0' && c != '#')
            return std::nullopt;
        // The last '0' decides the required decimals, including any '#' before it: "0.#0#" needs
        // two and allows three.
        if (c == '0')
            p.minDecimals = static_cast<int>(i) + 1;
        ++p.maxDecimals;
    }
    if (placeholders + p.maxDecimals == 0)
        return std::nullopt;
    return p;
}

std::string Custom(Digits d, const CustomPattern& p) {
    RoundToCount(d, d.scale + p.maxDecimals);
    // A value that rounds to zero loses its sign under custom patterns.
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    // A pattern without a '0' before the point prints no integer zero: 0.5 under "#.##" is ".5",
    // and zero under "#" is an empty string.
    out += IntegerPart(d, p.minIntegerDigits, p.grouped);
    std::string fraction = FractionPart(d, p.maxDecimals);
    // Drops optional decimals only. 1.5 under "0.0##" starts as "500" and ends as "5".
    while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

std::optional<std::string> CustomText(Digits d, std::string_view pattern, int significantDigits) {
    std::optional<CustomPattern> parsed = ParseCustom(pattern);
    if (!parsed)
        return std::nullopt;
    // Rounding to significant digits first hides binary noise: 0.1f under "0.##########" prints
    // 0.1 once cut to 7 digits. Integers pass 0 and keep all their digits.
    if (significantDigits > 0)
        RoundToCount(d, significantDigits);
    return Custom(std::move(d), *parsed);
}

// "F2" -> ('F', 2); "F" -> ('F', -1); a letter followed by anything but up to two digits -> nullopt.
std::optional<std::pair<char, int>> StandardSpec(std::string_view format) {
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0])) || format.size() > 3)
        return std::nullopt;
    int precision = -1;
    if (format.size() > 1) {
        auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
        // from_chars accepts a minus sign, so the sign check keeps "F-1" from being taken for the
        // missing-precision marker.
        if (error != std::errc() || end != format.data() + format.size() || precision < 0)
            return std::nullopt;
    }
    return std::pair(static_cast<char>(std::toupper(static_cast<unsigned char>(format[0]))), precision);
}

std::optional<std::string> FormatInteger(const Digits& d, std::string_view format) {
    // A 64-bit integer has at most 20 digits, so a limit of 1000 keeps General out of exponent
    // form.
    if (format.empty())
        return General(d, 1000);
    std::optional<std::pair<char, int>> spec = StandardSpec(format);
    if (!spec)
        return CustomText(d, format, 0);
    auto [letter, precision] = *spec;
    switch (letter) {
    case 'D': {
        std::string out = d.negative ? "-" : "";
        // The precision is a minimum width in digits, not counting the sign: -7 under "D3" is
        // "-007".
        out += IntegerPart(d, std::max(1, precision), false);
        return out;
    }
    case 'G':
        return General(d, 1000);
    case 'F':
        return Standard(d, precision < 0 ? 2 : precision, false);
    case 'N':
        return Standard(d, precision < 0 ? 2 : precision, true);
    default:
        return std::nullopt;
    }
}

template <class T>
std::optional<std::string> FormatFloating(T value, std::string_view format) {
    constexpr bool isFloat = std::is_same_v<T, float>;
    std::optional<std::pair<char, int>> spec = StandardSpec(format);
    bool shortest =
        format.empty() || (spec && (spec->first == 'R' || (spec->first == 'G' && spec->second <= 0)));
    // The format is checked before the value, so an unsupported one is refused for NaN and
    // infinity as well. G with a positive precision falls in that group.
    bool known = shortest || (spec && (spec->first == 'F' || spec->first == 'N')) ||
                 (!spec && ParseCustom(format).has_value());
    if (!known)
        return std::nullopt;
    if (std::optional<std::string> special = NonFinite(value))
        return special;
    if (shortest)
        return General(ShortestDigits(value), isFloat ? 7 : 15);
    if (spec)
        return Standard(ExactDigits(value), spec->second < 0 ? 2 : spec->second, spec->first == 'N');
    return CustomText(ExactDigits(value), format, isFloat ? 7 : 15);
}

std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view format) {
    switch (arg.GetKind()) {
    case FormatArg::Kind::Signed:
        return FormatInteger(FromSigned(arg.Signed()), format);
    case FormatArg::Kind::Unsigned:
        return FormatInteger(FromMagnitude(false, arg.Unsigned()), format);
    case FormatArg::Kind::Float:
        return FormatFloating(arg.Float(), format);
    case FormatArg::Kind::Double:
        return FormatFloating(arg.Double(), format);
    // Bools, characters and text ignore the format part of the placeholder.
    case FormatArg::Kind::Bool:
        return FormatBool(arg.Bool());
    case FormatArg::Kind::Char:
    case FormatArg::Kind::Text:
        return std::string(arg.Text());
    }
    return std::nullopt;
}

struct Placeholder {
    size_t index = 0;
    int alignment = 0;
    std::string_view format;
};

std::string_view TrimSpaces(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The inside of "{...}": index, optional ",alignment", optional ":format"; spaces allowed around numbers.
std::optional<Placeholder> ParsePlaceholder(std::string_view body) {
    Placeholder p;
    // The format is split off first because it may contain commas itself: in "{0:#,0}" the comma
    // belongs to the format, not to an alignment. The stored format is a view into the pattern and
    // must not outlive it.
    size_t colon = body.find(':');
    if (colon != std::string_view::npos) {
        p.format = body.substr(colon + 1);
        body = body.substr(0, colon);
    }
    size_t comma = body.find(',');
    std::string_view index = TrimSpaces(body.substr(0, comma));
    auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), p.index);
    if (index.empty() || error != std::errc() || end != index.data() + index.size())
        return std::nullopt;
    if (comma != std::string_view::npos) {
        std::string_view alignment = TrimSpaces(body.substr(comma + 1));
        auto [alignEnd, alignError] =
            std::from_chars(alignment.data(), alignment.data() + alignment.size(), p.alignment);
        if (alignment.empty() || alignError != std::errc() ||
            alignEnd != alignment.data() + alignment.size() || std::abs(p.alignment) > 1000)
            return std::nullopt;
    }
    return p;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    if (std::optional<std::string> special = NonFinite(value))
        return *special;
    return Standard(ExactDigits(value), decimals, false);
}

std::string FormatNumber(double value, int decimals) {
    if (std::optional<std::string> special = NonFinite(value))
        return *special;
    return Standard(ExactDigits(value), decimals, true);
}

std::string FormatGrouped(int64_t value) {
    // Works from the integer's own digits, since a double cannot represent every integer above
    // 2^53.
    return Standard(FromSigned(value), 0, true);
}

std::string FormatGrouped(uint64_t value) {
    return Standard(FromMagnitude(false, value), 0, true);
}

std::string FormatGrouped(double value) {
    return FormatCustom(value, "#,0");
}

std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::string FormatShortest(double value) {
    // An empty format is always a known one in FormatFloating, so the optional holds a value here.
    return *FormatFloating(value, {});
}

std::string FormatShortest(float value) {
    return *FormatFloating(value, {});
}

std::string FormatCustom(double value, std::string_view pattern) {
    // Standard specifiers such as "F2" work here too; an unsupported pattern is returned as the
    // result.
    return FormatFloating(value, pattern).value_or(std::string(pattern));
}

std::string FormatCustom(float value, std::string_view pattern) {
    return FormatFloating(value, pattern).value_or(std::string(pattern));
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" prints "{0}" instead of an
        // argument. A single '}' is copied as ordinary text.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        std::string_view whole = pattern.substr(i, close - i + 1);
        // Moved past the placeholder before it is parsed, so a rejected one is copied once and
        // scanning goes on behind it. Inserted text is never scanned again, which keeps braces
        // inside arguments literal.
        i = close + 1;
        std::optional<Placeholder> placeholder = ParsePlaceholder(whole.substr(1, whole.size() - 2));
        std::optional<std::string> text;
        if (placeholder && placeholder->index < args.size())
            text = FormatOne(args[placeholder->index], placeholder->format);
        if (!text) {
            out.append(whole);
            continue;
        }
        // The alignment is a minimum width in bytes, and longer text is not cut. Positive pads on
        // the left, negative on the right: 42 under "{0,5}" gets three leading spaces.
        auto padding = static_cast<size_t>(std::abs(placeholder->alignment));
        if (padding > text->size() && placeholder->alignment > 0)
            out.append(padding - text->size(), ' ');
        out.append(*text);
        if (padding > text->size() && placeholder->alignment < 0)
            out.append(padding - text->size(), ' ');
    }
    return out;
}

} // namespace engine
