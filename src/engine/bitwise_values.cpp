#include "engine/bitwise_values.h"

#include <cmath>
#include <optional>

#include "engine/evaluators.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/number_text.h"
#include "language/whole_number.h"

namespace tolvan {
namespace {

[[noreturn]] void throw_too_large() { throw OverflowError(_("The number is too large.")); }

// The whole number of a value that fits 64 bits, or nothing for one that
// needs the exact path (conversion errors are left to that path).
std::optional<std::int64_t> small_whole(const BasicValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) {
        if (std::fabs(*d) < 0x1.0p63) return static_cast<std::int64_t>(*d);  // false for NaN
    }
    return std::nullopt;
}

WholeNumber exact_whole(const BasicValue& v) {
    if (const auto* d = std::get_if<double>(&v)) {
        if (std::isfinite(*d) && std::fabs(*d) >= 0x1.0p63) return WholeNumber::from_integral_double(std::trunc(*d));
    } else if (auto digits = digits_beyond_64_bits(v)) {
        const std::size_t count = digits->size() - ((*digits)[0] == '-' ? 1 : 0);
        if (count > MAX_WHOLE_NUMBER_DIGITS) throw_too_large();
        return WholeNumber::from_digits(*digits);
    }
    // Within 64 bits, or NaN, infinity or a text that is no whole number:
    // the common conversion and its errors.
    return WholeNumber::from_int(to_whole(v));
}

template <class SmallOp, class BigOp>
BasicValue combine(const BasicValue& a, const BasicValue& b, SmallOp small_op, BigOp big_op) {
    const auto x = small_whole(a);
    const auto y = x ? small_whole(b) : std::nullopt;
    if (x && y) return static_cast<double>(small_op(*x, *y));
    const WholeNumber left = exact_whole(a);
    const WholeNumber right = exact_whole(b);
    const auto result = to_double(big_op(left, right));
    if (!result) throw_too_large();
    return *result;
}

}  // namespace

BasicValue bitwise_and_values(const BasicValue& a, const BasicValue& b) {
    return combine(
        a, b, [](std::int64_t x, std::int64_t y) { return x & y; },
        [](const WholeNumber& x, const WholeNumber& y) { return bitwise_and(x, y); });
}

BasicValue bitwise_or_values(const BasicValue& a, const BasicValue& b) {
    return combine(
        a, b, [](std::int64_t x, std::int64_t y) { return x | y; },
        [](const WholeNumber& x, const WholeNumber& y) { return bitwise_or(x, y); });
}

}  // namespace tolvan
