// The emulated machine's I/O ports behind INP and OUT: a real-time clock
// with a latch, clock RAM, keyboard rows answered by the window, input
// lines that read 0, and the power strobe that switches the machine off.
#include "engine/evaluators.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

constexpr std::int64_t RTC_LATCH_PORT = 0x90;

bool is_power_strobe(std::int64_t port) { return port >= 0xB8 && port <= 0xBF; }

[[noreturn]] void power_off() { throw BasicShutdown(_("System shutdown via power strobe port $B8.")); }

std::int64_t clock_register(const LocalDateTime& t, std::int64_t port) {
    switch (port) {
        case 0x90: return t.microsecond / 10000;
        case 0x91: return t.hour;
        case 0x92: return t.minute;
        case 0x93: return t.second;
        case 0x94: return t.month;
        case 0x95: return t.day;
        case 0x96: return t.year % 100;
        case 0x97: return t.weekday;
        default: return 0;
    }
}

}  // namespace

std::int64_t TolvanInterpreter::inp_port(const BasicValue& port_value) {
    const std::int64_t port = to_whole_masked(port_value, 0xFFFF);
    if (is_power_strobe(port)) power_off();
    if (port == RTC_LATCH_PORT) {
        const LocalDateTime now = local_now();
        std::map<std::int64_t, std::int64_t> latch;
        for (std::int64_t p = 0x90; p <= 0x97; ++p) latch[p] = clock_register(now, p);
        rtc_latch = std::move(latch);
        return (*rtc_latch)[RTC_LATCH_PORT];
    }
    if (port >= 0x91 && port <= 0x97) {
        if (auto it = port_state.find(port); it != port_state.end()) return it->second;
        if (rtc_latch) {
            auto it = rtc_latch->find(port);
            return it == rtc_latch->end() ? 0 : it->second;
        }
        return clock_register(local_now(), port);
    }
    if (port == 0x290) return 0;  // clock interrupts are not emulated
    if (port == 0x89 || port == 0x8A || port == 0x8C) return inp_keyboard_callback ? inp_keyboard_callback(port) : 0;
    if (port >= 0xA8 && port <= 0xAF) return 0;
    auto it = port_state.find(port);
    return it == port_state.end() ? 0 : it->second;
}

void TolvanInterpreter::out_port(const BasicValue& port_value, const BasicValue& value) {
    const std::int64_t port = to_whole_masked(port_value, 0xFFFF);
    const std::int64_t byte = to_whole_masked(value, 0xFF);
    if (is_power_strobe(port)) power_off();
    port_state[port] = byte;
}

}  // namespace tolvan
