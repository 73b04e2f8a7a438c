// The error-free whole-number conversion that the program checker uses: it
// gives what to_whole gives and nothing where to_whole raises an error.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/evaluators.h"
#include "language/errors.h"

namespace tolvan {
namespace {

struct WholeCase {
    BasicValue value;
    // Empty means the value has no whole number: try_to_whole must then return nothing and
    // to_whole must raise BasicError.
    std::optional<std::int64_t> whole;
};

TEST(TryToWholeTest, AgreesWithToWholeAndGivesNothingWhereItFails) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut toward zero, so 19.9 gives 19 and -19.9 gives -19. The limits are uneven:
    // -2^63 is the smallest 64-bit number and converts, while 2^63 does not fit. Number texts keep
    // to the same range, and a text without digits gives nothing.
    const std::vector<WholeCase> cases = {
        {std::int64_t{7}, 7},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
        {19.9, 19},
        {-0.5, 0},
        {-19.9, -19},
        {1e18, 1000000000000000000},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {9223372036854775808.0, std::nullopt},  // 2^63: one past the largest
        {-1e19, std::nullopt},
        {1e300, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {nan, std::nullopt},
        {std::string("42"), 42},
        {std::string("-3"), -3},
        {std::string("99999999999999999999"), std::nullopt},
        {std::string("abc"), std::nullopt},
        {std::string(""), std::nullopt},
    };
    for (const WholeCase& c : cases) {
        const std::string label = testing::PrintToString(c.value);
        EXPECT_EQ(try_to_whole(c.value), c.whole) << label;
        // Stays empty when to_whole raises BasicError, so one comparison covers both outcomes; an
        // exception of another type would escape and fail the test.
        std::optional<std::int64_t> thrown_or_value;
        try {
            thrown_or_value = to_whole(c.value);
        } catch (const BasicError&) {
        }
        EXPECT_EQ(thrown_or_value, c.whole) << label;
    }
}

}  // namespace
}  // namespace tolvan
