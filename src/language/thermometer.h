#pragma once
// The simulated room thermometer behind TIC and TIF: a target that follows
// the hour of the day on a sine curve, a small jitter, and smoothing, so that
// successive readings drift slowly instead of jumping.
#include "language/local_clock.h"

namespace tolvan {

class TolvanThermal {
public:
    // `clock` gives the local time (the system clock when empty).
    explicit TolvanThermal(LocalClock clock = {});

    double get_target_base() const;  // target for the current local hour
    void update_sensor();            // one smoothing step
    double get_tic();                // one step, degrees Celsius to one decimal
    double get_tif();                // one step, degrees Fahrenheit to one decimal

    double current_temp_c() const { return current_temp_c_; }

private:
    LocalClock clock_;
    double current_temp_c_;
};

// The target temperature of an hour 0..23.
double thermal_target_for_hour(int hour);

// Rounds the exact value of `x` to `decimals` places, ties to the even
// digit (20.25 gives 20.2, 22.75 gives 22.8).
double round_half_even(double x, int decimals);

}  // namespace tolvan
