// The simulated thermometer and the rounding of its readings.
#include <gtest/gtest.h>

#include <cmath>

#include "language/random_source.h"
#include "language/thermometer.h"

namespace tolvan {
namespace {

// The clock keeps a reference to the caller's variable, so a test moves time by assigning to hour.
// That variable must outlive the clock and any sensor holding it.
LocalClock at_hour(const int& hour) {
    return [&hour] {
        LocalDateTime t;
        t.hour = hour;
        return t;
    };
}

// Only exact ties go to the even digit: 20.25 gives 20.2 and 22.75 gives 22.8. Values that merely
// look like ties follow their stored value, so 0.35, held slightly below, gives 0.3, and 0.05,
// held slightly above, gives 0.1.
TEST(RoundHalfEven, RoundsTheExactValueWithTiesToEven) {
    struct Case { double x; int decimals; double expected; } cases[] = {
        {20.25, 1, 20.2}, {22.75, 1, 22.8}, {68.45, 1, 68.5},  // 68.45 is a little above .45 as a double
        {0.25, 1, 0.2},   {0.35, 1, 0.3},   {2.675, 2, 2.67}, {-20.25, 1, -20.2}, {-0.04, 1, -0.0},
        {9.96, 1, 10.0},  {-9.96, 1, -10.0}, {99.95, 1, 100.0}, {21.5, 1, 21.5}, {1e300, 1, 1e300},
        {0.05, 1, 0.1},
    };
    for (const auto& c : cases) {
        const double r = round_half_even(c.x, c.decimals);
        EXPECT_EQ(r, c.expected) << c.x;
        // Equality can't tell -0.0 from 0.0, so the sign that -0.04 must keep is compared
        // separately.
        EXPECT_EQ(std::signbit(r), std::signbit(c.expected)) << c.x;
    }
    EXPECT_TRUE(std::isinf(round_half_even(INFINITY, 1)));
    EXPECT_TRUE(std::isnan(round_half_even(NAN, 1)));
}

TEST(Thermometer, TargetFollowsTheHourOfTheDay) {
    struct Case { int hour; double target, tic, tif; } cases[] = {
        {0, 20.25, 20.2, 68.5}, {4, 19.0, 19.0, 66.2}, {10, 21.5, 21.5, 70.7},
        {12, 22.75, 22.8, 73.0}, {16, 24.0, 24.0, 75.2}, {22, 21.5, 21.5, 70.7},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(thermal_target_for_hour(c.hour), c.target, 1e-12) << c.hour;
        EXPECT_EQ(round_half_even(thermal_target_for_hour(c.hour), 1), c.tic) << c.hour;
        // Fahrenheit comes from the unrounded target: 20.25 gives 68.45 and then 68.5, while
        // starting from the rounded 20.2 would give 68.4.
        EXPECT_EQ(round_half_even(thermal_target_for_hour(c.hour) * 9 / 5 + 32, 1), c.tif) << c.hour;
    }
}

TEST(Thermometer, FirstReadingIsTheTargetMovedByTheJitterAtMost) {
    int hour = 10;
    TolvanThermal sensor(at_hour(hour));
    EXPECT_EQ(sensor.current_temp_c(), 21.5);
    EXPECT_EQ(sensor.get_tic(), 21.5);
    // After a reading the value may be off by the jitter, at most 0.0025; the 1e-12 allows for
    // floating-point error.
    EXPECT_LE(std::fabs(sensor.current_temp_c() - 21.5), 0.0025 + 1e-12);
}

TEST(Thermometer, ReadingsMoveFivePercentTowardANewTarget) {
    int hour = 4;
    TolvanThermal sensor(at_hour(hour));
    const double before = sensor.current_temp_c();
    hour = 16;
    sensor.update_sensor();
    const double moved = sensor.current_temp_c() - before;
    EXPECT_NEAR(moved, 0.05 * (24.0 - 19.0), 0.0025 + 1e-12);
    for (int i = 0; i < 2000; ++i) sensor.update_sensor();
    // Each update leaves 95% of the gap, so after 2000 nothing is left of the original 5 degrees.
    // Jitter adds up to at most 0.0025 / 0.05 = 0.05, which is the tolerance here and the margin
    // around 19 and 24 in the next test.
    EXPECT_NEAR(sensor.current_temp_c(), 24.0, 0.05);
}

TEST(Thermometer, ReadingsStayWithinTheTargetsAndJitter) {
    int hour = 0;
    TolvanThermal sensor(at_hour(hour));
    for (int i = 0; i < 24 * 60; ++i) {
        // Sixty readings are taken for each hour, across one whole day.
        hour = (i / 60) % 24;
        const double c = sensor.get_tic();
        // Read after get_tic, so that it is the value that call rounded.
        const double raw = sensor.current_temp_c();
        ASSERT_GE(raw, 18.95);
        ASSERT_LE(raw, 24.05);
        ASSERT_EQ(c, round_half_even(raw, 1));
        const double f = sensor.get_tif();
        ASSERT_EQ(f, round_half_even(sensor.current_temp_c() * 9 / 5 + 32, 1));
    }
}

TEST(RandomSource, SeedsRepeatAndNumbersStayInRange) {
    seed_random(-3.0);
    const double a = random_double();
    const double a2 = random_double();
    seed_random(-3.0);
    EXPECT_EQ(random_double(), a);
    EXPECT_EQ(random_double(), a2);
    seed_random(-4.0);
    EXPECT_NE(random_double(), a);
    randomize_random();
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double r = random_double();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
    }
    // The mean of 20000 even draws has a standard deviation of about 0.002, so 0.02 leaves room
    // for about ten of them.
    EXPECT_NEAR(sum / n, 0.5, 0.02);
}

}  // namespace
}  // namespace tolvan
