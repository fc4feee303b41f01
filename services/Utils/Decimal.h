#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Quorval::Master {

// An exact base-10 amount: mantissa * 10^exponent, kept normalised (no trailing zeros in the mantissa).
// Holds what a money decimal holds: at most 28 digits after the point and magnitudes below 7.92e28; a
// value made from a double keeps 15 significant digits. Text has no exponent and no locale.
class Decimal {
public:
    constexpr Decimal() = default;

    // The double rounded to 15 significant digits, or nullopt when it is NaN, infinite or outside the range.
    [[nodiscard]] static std::optional<Decimal> FromDouble(double value);
    // mantissa * 10^exponent (normalised); an exponent below -28 rounds half to even at 28 decimals.
    [[nodiscard]] static Decimal FromParts(int64_t mantissa, int exponent);

    [[nodiscard]] int64_t Mantissa() const { return mantissa; }
    [[nodiscard]] int Exponent() const { return exponent; }
    [[nodiscard]] double ToDouble() const;
    // "0.0123", "-4", "12000": plain digits with "." when needed.
    [[nodiscard]] std::string ToString() const;

    friend bool operator==(const Decimal&, const Decimal&) = default;

private:
    int64_t mantissa = 0;
    int exponent = 0;
};

} // namespace Quorval::Master
