#pragma once

#include "engine/core/FormatArg.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Locale-independent text for numbers, matching the invariant-culture output of the C# formats the game
// code uses. Pure functions: no locale, no global state, safe from any thread.
namespace engine {

// "F<decimals>": the exact decimal value of the double rounded half away from zero (2.5 -> "3",
// 0.125 -> "0.13", 2.675 -> "2.67" because that double lies just below 2.675). Negative values keep their
// sign when they round to zero ("-0"). decimals is clamped to 0..99. A float widens to double exactly.
[[nodiscard]] std::string FormatFixed(double value, int decimals);

// "N<decimals>": as FormatFixed with "," between groups of three integer digits.
[[nodiscard]] std::string FormatNumber(double value, int decimals);

// "#,0": whole number with "," thousands separators ("-1,234"; INT64_MIN works).
[[nodiscard]] std::string FormatGrouped(int64_t value);
[[nodiscard]] std::string FormatGrouped(uint64_t value);
template <std::integral T>
requires(!std::same_as<T, bool>) [[nodiscard]] std::string FormatGrouped(T value) {
    if constexpr (std::signed_integral<T>)
        return FormatGrouped(static_cast<int64_t>(value));
    else
        return FormatGrouped(static_cast<uint64_t>(value));
}
// A double is rounded half away from zero first (-0.4 -> "0": the custom pattern drops the sign of zero).
[[nodiscard]] std::string FormatGrouped(double value);

[[nodiscard]] std::string FormatBool(bool value);

// Shortest text that reads back to the same value, as the default ToString of the scripting runtime:
// plain digits up to 15 (double) or 7 (float) integer digits or more if the value has that many significant
// digits, exponent form beyond that or below 1e-4 ("1E+20", "1E-05"); "NaN", "Infinity", "-Infinity".
[[nodiscard]] std::string FormatShortest(double value);
[[nodiscard]] std::string FormatShortest(float value);

// A custom digit pattern such as "0.##", "0.0", "#,0", "#,0.00", "000": '0' is a forced digit, '#' an
// optional one, ',' between integer placeholders groups by thousands. The value is first cut to 15
// (double) or 7 (float) significant digits, as the scripting runtime does, then rounded half away from
// zero. A pattern outside that grammar comes back unchanged.
[[nodiscard]] std::string FormatCustom(double value, std::string_view pattern);
[[nodiscard]] std::string FormatCustom(float value, std::string_view pattern);

// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" for literal braces.
// Formats: integers take D<n>, F<n>, N<n>, G and custom patterns; floating point takes F<n>, N<n>, G, R and
// custom patterns (default: shortest); bool and text ignore the format, as in the scripting runtime.
// A placeholder that is malformed, out of range or has an unknown format is copied as written;
// nothing is logged and nothing throws.
[[nodiscard]] std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
[[nodiscard]] std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(pattern, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(pattern, list);
    }
}

} // namespace engine
