#pragma once
// A BASIC value: a number (double, or an integer where the Parts keep one
// unconverted) or a string.
#include <cstdint>
#include <string>
#include <variant>

namespace tolvan {

using BasicValue = std::variant<double, std::int64_t, std::string>;

inline bool is_string(const BasicValue& v) { return std::holds_alternative<std::string>(v); }
inline bool is_number(const BasicValue& v) { return !is_string(v); }
// The double of a number value (an integer is treated as the double of the same value).
inline double as_double(const BasicValue& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return 0.0;
}

}  // namespace tolvan
