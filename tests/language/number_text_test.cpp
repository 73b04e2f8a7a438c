/*
 * Pins down the conversions between numbers and text in both directions. Two writers turn a double
 * into text, one keeping the mark of a double and one dropping it for whole values. Three readers
 * take text and give an empty optional when it breaks the grammar, while to_int goes from double
 * to integer and reports failure by throwing. The tables concentrate on the edges: signed zero,
 * infinities, NaN, and the limits of doubles and 64-bit integers.
 */
#include "language/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "language/errors.h"
#include "language/lang.h"

using namespace tolvan;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// Whole values keep ".0" and zero keeps its sign. The exponent form starts at 1e16 at the top
// (9999999999999998.0 is still written out) and below 0.0001 at the bottom, with at least two
// exponent digits, as in 1e-05.
TEST(PlainNumber, WritesTheShortestRoundTripText) {
    const std::pair<double, const char*> cases[] = {
        {5.0, "5.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {1000.0, "1000.0"},
        {100000.0, "100000.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1e22, "1e+22"},
        {1e300, "1e+300"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-05, "1e-05"},
        {1.5e-05, "1.5e-05"},
        {-1e-05, "-1e-05"},
        {1e-100, "1e-100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {123456.789, "123456.789"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(plain_number(value), text) << text;
}

// Whole values are written with every digit of what the double really holds, so 1e23 gives
// 99999999999999991611392, the nearest double. Values such as 2^64 show that the digits can't come
// from a 64-bit integer. Negative zero loses its sign here, and fractions keep the shortest form.
TEST(DisplayNumber, WritesIntegralDoublesWithoutPointAndAllDigits) {
    const std::pair<double, const char*> cases[] = {
        {5.0, "5"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {-7.0, "-7"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-05, "1e-05"},
        {1.5e-05, "1.5e-05"},
        {0.0001, "0.0001"},
        {1e15 + 0.5, "1000000000000000.5"},
        {1e16, "10000000000000000"},
        {1e22, "10000000000000000000000"},
        {1e23, "99999999999999991611392"},
        {-1e23, "-99999999999999991611392"},
        {9223372036854775808.0, "9223372036854775808"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {18446744073709551616.0, "18446744073709551616"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {kNaN, "nan"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(display_number(value), text) << text;
    // The largest double has 309 digits. Its first 17 match the shortest form, and the last nine
    // prove that the tail holds the exact value and not padding zeros.
    const std::string max = display_number(1.7976931348623157e308);
    EXPECT_EQ(max.size(), 309u);
    EXPECT_EQ(max.substr(0, 17), "17976931348623157");
    EXPECT_EQ(max.substr(max.size() - 9), "124858368") << max;
}

// An underscore is allowed only between two digits. A value too large becomes infinity and one too
// small becomes zero; neither counts as bad text. A zero mantissa stays zero however large its
// exponent is.
TEST(ReadFloat, FollowsTheDecimalFloatGrammar) {
    // The no-break space is a separate literal because a hex escape takes in every hex digit after
    // it, so a 2 directly behind \xA0 would become part of the escape.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.5", 1.5},
        {"  -2.25\t\n", -2.25},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1.E-2", 0.01},
        {"1_000.000_5", 1000.0005},
        {"1e1_0", 1e10},
        {"007", 7.0},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"0e999999999999", 0.0},
        {"4.9e-324", 5e-324},
        {"inf", kInf},
        {"-Infinity", -kInf},
        {"INF", kInf},
        {"\xD9\xA1\xD9\xA2.5", 12.5},  // Arabic-Indic digits
        {"\xC2\xA0" "2\xE2\x80\x83", 2.0},    // no-break space and em space around
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"_1", std::nullopt},
        {"1_", std::nullopt},
        {"1__0", std::nullopt},
        {"1_.5", std::nullopt},
        {"1._5", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"infinit", std::nullopt},
        {"--1", std::nullopt},
        {"+", std::nullopt},
        {"1,5", std::nullopt},
        {"\xC2\xB2", std::nullopt},  // superscript two is not a decimal digit
    };
    for (const auto& [text, expected] : cases) {
        const auto got = read_float(text);
        // This has to stop the test on a mismatch, because reading an empty optional below is
        // undefined.
        ASSERT_EQ(got.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(*got, *expected) << text;
        }
    }
    // NaN is unequal to itself and -0.0 equals 0.0, so neither can be checked by the table's
    // equality. The fallbacks 0.0 and 1.0 make an empty result fail as well.
    const auto nan = read_float("-nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_TRUE(std::isnan(read_float(" NaN ").value_or(0.0)));
    EXPECT_TRUE(std::signbit(read_float("-0").value_or(1.0)));
}

// One past the maximum gives an empty result, with no wrapping or clamping. The minimum must still
// be read, although its magnitude, 9223372036854775808, doesn't fit as a positive value.
TEST(ReadInt, FollowsTheDecimalIntegerGrammar) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+0", 0},
        {"007", 7},
        {"1_000", 1000},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"\xD9\xA3", 3},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"_1", std::nullopt},
        {"1__0", std::nullopt},
        {"0x1F", std::nullopt},
        {"inf", std::nullopt},
        {"1 0", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_int(text), expected) << text;
}

// The result is text, so size is no limit, but it is normalized: leading zeros go, and "-0" loses
// its sign.
TEST(ReadIntDigits, KeepsIntegersOfAnySize) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-000123", "-123"},
        {"-0", "0"},
        {"0000", "0"},
        {"12a", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_int_digits(text), expected) << text;
}

// 9223372036854774784 is the largest double below 2^63, where neighbours are 1024 apart, so it is
// the last one that fits.
TEST(ToInt, TruncatesTowardZero) {
    const std::pair<double, std::int64_t> cases[] = {
        {2.9, 2}, {-2.9, -2}, {0.0, 0}, {-0.5, 0}, {1e18, 1000000000000000000},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {9223372036854774784.0, 9223372036854774784},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(to_int(value), expected) << value;
}

// Values that are no finite number raise ValueError, finite ones out of range raise OverflowError.
// 2^63 is already too large, but -2^63 fits, so the negative case goes further out, to -1e19.
TEST(ToInt, RejectsWhatHasNoIntegerValue) {
    set_language("en");  // messages are checked in English
    EXPECT_THROW(to_int(kNaN), ValueError);
    EXPECT_THROW(to_int(kInf), ValueError);
    EXPECT_THROW(to_int(-kInf), ValueError);
    EXPECT_THROW(to_int(9223372036854775808.0), OverflowError);
    EXPECT_THROW(to_int(-1e19), OverflowError);
    try {
        to_int(1e19);
        // Reached only when nothing was thrown. The handler then looks for all 20 digits in the
        // message, so 1e+19 would not pass.
        FAIL();
    } catch (const OverflowError& e) {
        EXPECT_NE(std::string(e.what()).find("10000000000000000000"), std::string::npos) << e.what();
    }
}
