#pragma once
// Whole numbers of any size for AND and OR: a double's exact value reaches
// 1,024 bits and a number text may be longer still, while the operations
// work on the exact values in two's complement.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvan {

// Decimal digits a number text may have to become a whole number; longer
// ones are refused, so converting one never costs more than a moment.
inline constexpr std::size_t MAX_WHOLE_NUMBER_DIGITS = 4300;

// Sign and magnitude; the magnitude in 64-bit limbs, least significant
// first, without high zero limbs (zero has none and is never negative).
struct WholeNumber {
    bool negative = false;
    std::vector<std::uint64_t> magnitude;

    static WholeNumber from_int(std::int64_t value);
    // The exact value of a finite double that is already whole.
    static WholeNumber from_integral_double(double value);
    // Canonical decimal digits with an optional leading '-' ("-123"), as
    // read_int_digits gives them.
    static WholeNumber from_digits(std::string_view digits);

    bool operator==(const WholeNumber&) const = default;
};

// Bitwise and, or of the two's complement forms (negative numbers have
// infinitely many leading ones).
WholeNumber bitwise_and(const WholeNumber& a, const WholeNumber& b);
WholeNumber bitwise_or(const WholeNumber& a, const WholeNumber& b);

// The nearest double, ties to the even one; nullopt when that is beyond the
// largest finite double.
std::optional<double> to_double(const WholeNumber& value);

}  // namespace tolvan
