/*
 * Simulates a temperature that is kept in Celsius and moves only when it is read or updated, not
 * as time passes. Each step takes the target for the clock's hour, adds jitter from the shared
 * random source and blends the result into the stored value. Rounding touches only what is
 * returned, so it never feeds back into the next step.
 */
#include "language/thermometer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "language/random_source.h"

namespace tolvan {
namespace {

constexpr double MEAN_C = 21.5;
constexpr double AMPLITUDE_C = 2.5;
constexpr int PHASE_HOUR = 10;
constexpr double KEEP = 0.95;
constexpr double FOLLOW = 0.05;
constexpr double JITTER = 0.05;

}  // namespace

// Hour 10 gives the mean 21.5, hour 16 the peak 24.0 and hour 4 the low 19.0.
double thermal_target_for_hour(int hour) {
    const double step = std::numbers::pi / 12;
    return MEAN_C + AMPLITUDE_C * std::sin((hour - PHASE_HOUR) * step);
}

double round_half_even(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    // Every double has at most 1074 fractional digits, so this expansion is exact.
    constexpr int kExact = 1080;
    // The 400 extra places hold the point and the up to 309 digits before it.
    std::array<char, kExact + 400> buf;
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::fixed, kExact);
    const std::string_view exact(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t point = exact.find('.');
    const std::size_t keep_end = point + 1 + static_cast<std::size_t>(decimals);
    // A leading zero takes the carry of 9.96 -> 10.0.
    std::string kept(1, '0');
    kept.append(exact.substr(0, keep_end));
    // `decimals` must lie in 0..1079, or this index leaves the expansion.
    const char next = exact[keep_end];
    const bool rest_nonzero = exact.find_first_not_of('0', keep_end + 1) != std::string_view::npos;
    // With no decimals the kept text ends in the point, so the digit before it decides a tie: 2.5
    // keeps "02." and stays 2, while 3.5 becomes 4.
    const char last = kept.back() == '.' ? kept[kept.size() - 2] : kept.back();
    if (next > '5' || (next == '5' && (rest_nonzero || (last - '0') % 2 == 1))) {
        for (std::size_t i = kept.size(); i-- > 0;) {
            char& c = kept[i];
            if (c == '.') continue;
            if (c == '9') { c = '0'; continue; }
            ++c;
            break;
        }
    }
    double out = 0.0;
    std::from_chars(kept.data(), kept.data() + kept.size(), out);
    // The work was done on the magnitude; restoring the sign makes -0.04 at one decimal -0.0.
    return std::signbit(x) ? -out : out;
}

TolvanThermal::TolvanThermal(LocalClock clock) : clock_(std::move(clock)) {
    current_temp_c_ = get_target_base();
}

double TolvanThermal::get_target_base() const {
    const LocalDateTime now = clock_ ? clock_() : system_local_time();
    return thermal_target_for_hour(now.hour);
}

void TolvanThermal::update_sensor() {
    const double target = get_target_base();
    const double jitter = -JITTER + (2 * JITTER) * random_double();
    // Closes a twentieth of the gap: from 20 towards 24 without jitter, 19 + 1.2 = 20.2.
    current_temp_c_ = current_temp_c_ * KEEP + (target + jitter) * FOLLOW;
}

double TolvanThermal::get_tic() {
    update_sensor();
    return round_half_even(current_temp_c_, 1);
}

double TolvanThermal::get_tif() {
    update_sensor();
    return round_half_even(current_temp_c_ * 9 / 5 + 32, 1);
}

}  // namespace tolvan
