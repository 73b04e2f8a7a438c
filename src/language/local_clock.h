#pragma once
// The local wall-clock time as the interpreter reads it (TIME$, DATE$, the
// real-time clock ports, the thermometer's day curve). Tests inject their
// own clock.
#include <functional>

namespace tolvan {

struct LocalDateTime {
    int year = 1970;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;
    int second = 0;
    int microsecond = 0;  // 0..999999
    int weekday = 3;      // 0 = Monday .. 6 = Sunday
};

using LocalClock = std::function<LocalDateTime()>;

// The computer's local time now.
LocalDateTime system_local_time();

}  // namespace tolvan
