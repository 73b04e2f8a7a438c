/*
 * Reads the system clock once and breaks that instant down into local calendar fields, so seconds
 * and microseconds belong together.
 */
#include "language/local_clock.h"

#include <ctime>

namespace tolvan {

LocalDateTime system_local_time() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &parts);
    LocalDateTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    t.microsecond = static_cast<int>(now.tv_nsec / 1000);
    // Sunday, 0 in tm, gives 6 % 7 = 6.
    t.weekday = (parts.tm_wday + 6) % 7;  // tm counts from Sunday
    return t;
}

}  // namespace tolvan
