#pragma once
// The two text forms of a number, number reading, and the one helper that
// turns doubles into integers. Locale-free throughout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// Plain form (tokens, LIST, message placeholders): 5.0, 0.0001, 1e-05, 1e+16, -0.0.
std::string plain_number(double v);
// Display form (PRINT, STR$, watches): 5, 0.30000000000000004, all digits of large integers.
std::string display_number(double v);
// Reading numbers as the Parts' grammar gives it (surrounding white space
// allowed, underscores between digits, no hexadecimal); nullopt when the
// whole text does not read.
std::optional<double> read_float(std::string_view text);
// An integer outside the 64-bit range does not read with read_int;
// read_int_digits gives any integer as canonical decimal text ("-123", no
// leading zeros, "0" for zero).
std::optional<std::int64_t> read_int(std::string_view text);
std::optional<std::string> read_int_digits(std::string_view text);
// Truncates toward zero; NaN and infinities raise ValueError, values outside
// the 64-bit range raise OverflowError.
std::int64_t to_int(double v);

}  // namespace tolvan
