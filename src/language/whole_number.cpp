#include "language/whole_number.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tolvan {
namespace {

void trim(std::vector<std::uint64_t>& limbs) {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

WholeNumber normalized(bool negative, std::vector<std::uint64_t> magnitude) {
    trim(magnitude);
    return WholeNumber{negative && !magnitude.empty(), std::move(magnitude)};
}

// `size` limbs of the two's complement form; the limbs above them are all
// zero (non-negative) or all ones (negative).
std::vector<std::uint64_t> twos_complement(const WholeNumber& v, std::size_t size) {
    std::vector<std::uint64_t> out(v.magnitude);
    out.resize(size, 0);
    if (v.negative) {
        // -m = ~m + 1
        std::uint64_t carry = 1;
        for (auto& limb : out) {
            limb = ~limb + carry;
            carry = carry && limb == 0;
        }
    }
    return out;
}

// The number whose two's complement form is `limbs`, negative when the
// limbs above them are all ones.
WholeNumber from_twos_complement(std::vector<std::uint64_t> limbs, bool negative) {
    if (negative) {
        std::uint64_t carry = 1;
        for (auto& limb : limbs) {
            limb = ~limb + carry;
            carry = carry && limb == 0;
        }
        // A carry out of the top limb means the value was -2^(64*size).
        if (carry) limbs.push_back(1);
    }
    return normalized(negative, std::move(limbs));
}

template <class Op>
WholeNumber bitwise(const WholeNumber& a, const WholeNumber& b, Op op) {
    // One limb more than the larger magnitude holds the sign of both forms.
    const std::size_t size = std::max(a.magnitude.size(), b.magnitude.size()) + 1;
    std::vector<std::uint64_t> x = twos_complement(a, size);
    const std::vector<std::uint64_t> y = twos_complement(b, size);
    for (std::size_t i = 0; i < size; ++i) x[i] = op(x[i], y[i]);
    const std::uint64_t high_a = a.negative ? ~std::uint64_t{0} : 0;
    const std::uint64_t high_b = b.negative ? ~std::uint64_t{0} : 0;
    return from_twos_complement(std::move(x), op(high_a, high_b) != 0);
}

}  // namespace

WholeNumber WholeNumber::from_int(std::int64_t value) {
    WholeNumber out;
    out.negative = value < 0;
    // Unsigned negation: exact also for the smallest int64.
    const std::uint64_t m = out.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (m) out.magnitude.push_back(m);
    return out;
}

WholeNumber WholeNumber::from_integral_double(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude < 1.0) return {};
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    // magnitude = mantissa * 2^shift; a whole double with shift < 0 has the
    // low bits of its mantissa zero.
    const int shift = exponent - 53;
    std::vector<std::uint64_t> limbs;
    if (shift <= 0) {
        limbs.push_back(mantissa >> -shift);
    } else {
        const auto whole_limbs = static_cast<std::size_t>(shift / 64);
        const int bits = shift % 64;
        limbs.assign(whole_limbs, 0);
        limbs.push_back(mantissa << bits);
        if (bits) limbs.push_back(mantissa >> (64 - bits));
    }
    return normalized(value < 0, std::move(limbs));
}

WholeNumber WholeNumber::from_digits(std::string_view digits) {
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    std::vector<std::uint64_t> limbs;
    // Nineteen digits at a time: magnitude = magnitude * 10^k + chunk.
    std::size_t pos = 0;
    while (pos < digits.size()) {
        const std::size_t take = std::min<std::size_t>(19, digits.size() - pos);
        std::uint64_t chunk = 0, scale = 1;
        for (std::size_t i = 0; i < take; ++i) {
            chunk = chunk * 10 + static_cast<std::uint64_t>(digits[pos + i] - '0');
            scale *= 10;
        }
        pos += take;
        unsigned __int128 carry = chunk;
        for (auto& limb : limbs) {
            const unsigned __int128 x = static_cast<unsigned __int128>(limb) * scale + carry;
            limb = static_cast<std::uint64_t>(x);
            carry = x >> 64;
        }
        if (carry) limbs.push_back(static_cast<std::uint64_t>(carry));
    }
    return normalized(negative, std::move(limbs));
}

WholeNumber bitwise_and(const WholeNumber& a, const WholeNumber& b) {
    return bitwise(a, b, [](std::uint64_t x, std::uint64_t y) { return x & y; });
}

WholeNumber bitwise_or(const WholeNumber& a, const WholeNumber& b) {
    return bitwise(a, b, [](std::uint64_t x, std::uint64_t y) { return x | y; });
}

std::optional<double> to_double(const WholeNumber& value) {
    const auto& m = value.magnitude;
    if (m.empty()) return 0.0;
    const std::size_t top = m.size() - 1;
    const std::size_t length = top * 64 + static_cast<std::size_t>(std::bit_width(m[top]));
    // Beyond 2^1024 even after rounding down: no double.
    if (length > 1024) return std::nullopt;
    auto bit = [&](std::size_t i) { return (m[i / 64] >> (i % 64)) & 1; };
    double result;
    if (length <= 53) {
        result = static_cast<double>(m[0]);
    } else {
        // The leading 53 bits, then round to nearest with ties to even on
        // the first dropped bit and whether any bit below it is set.
        const std::size_t dropped = length - 53;
        std::uint64_t mantissa = 0;
        for (std::size_t i = length; i-- > dropped;) mantissa = (mantissa << 1) | bit(i);
        const std::size_t half_at = dropped - 1;
        const bool half = bit(half_at);
        bool below = (m[half_at / 64] & ((std::uint64_t{1} << (half_at % 64)) - 1)) != 0;
        for (std::size_t i = 0; i < half_at / 64 && !below; ++i) below = m[i] != 0;
        if (half && (below || (mantissa & 1))) ++mantissa;  // 2^53 still converts exactly
        result = std::ldexp(static_cast<double>(mantissa), static_cast<int>(dropped));
        if (std::isinf(result)) return std::nullopt;
    }
    return value.negative ? -result : result;
}

}  // namespace tolvan
