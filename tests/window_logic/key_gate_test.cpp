// The key gate: after a place the user did not open begins, keys are
// dropped until one goes down a pause after the place began and after the
// key before it; the first drop is heard, once for keys typed together.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/logic/key_gate.h"

namespace tolvan {
namespace {

// One step, at a time in ms after the case's clock start: a place begins,
// or a key goes down.
struct GateStep {
    std::int64_t at;
    bool place = false;    // a place begins at `at` instead of a key
    bool dropped = false;  // for a place: keys were dropped with it
    std::string expected;  // a key: "take", "drop", "drop heard"; a place: "heard" or ""
    KeyGate::Box box = KeyGate::Box::none;  // for a place: the box it waits for
    // Instead of a key: the box opens, or the wait for it is over.
    enum class BoxStep { none, opens, words, wait_over } box_step = BoxStep::none;
};

std::string gate_verdict_name(KeyGate::Verdict v) {
    switch (v) {
        case KeyGate::Verdict::take: return "take";
        case KeyGate::Verdict::drop: return "drop";
        case KeyGate::Verdict::drop_heard: return "drop heard";
    }
    return "?";
}

GateStep gate_key(std::int64_t at, const char* expected) { return {at, false, false, expected}; }
GateStep gate_place(std::int64_t at, bool dropped = false, const char* heard = "") {
    return {at, true, dropped, heard};
}
GateStep gate_box_place(std::int64_t at, KeyGate::Box box) { return {at, true, false, "", box}; }
GateStep gate_box_opens(std::int64_t at) { return {at, false, false, "", KeyGate::Box::none, GateStep::BoxStep::opens}; }
GateStep gate_box_words(std::int64_t at) { return {at, false, false, "", KeyGate::Box::none, GateStep::BoxStep::words}; }
GateStep gate_box_wait_over(std::int64_t at) {
    return {at, false, false, "", KeyGate::Box::none, GateStep::BoxStep::wait_over};
}

TEST(KeyGate, KeysAreDroppedUntilTheTypingPausesAfterThePlaceBegan) {
    struct Case {
        const char* name;
        std::uint32_t clock_start;
        std::vector<GateStep> steps;
    } cases[] = {
        {"no place: every key is taken", 1000, {gate_key(0, "take"), gate_key(10, "take")}},
        {"a key at a person's pace after the place, then one after a pause", 1000,
         {gate_place(0), gate_key(150, "drop heard"), gate_key(400, "drop"), gate_key(650, "drop"),
          gate_key(1150, "take"), gate_key(1200, "take")}},
        {"the first key a pause after the place is taken", 1000, {gate_place(0), gate_key(500, "take")}},
        {"one key short of the pause", 1000,
         {gate_place(0), gate_key(499, "drop heard"), gate_key(998, "drop"), gate_key(1498, "take")}},
        // Keys that waited while the window was busy (a box's 2 s wait) carry
        // the times they went down.
        {"a key from before the place does not move its start", 1000,
         {gate_place(0), gate_key(-100, "drop heard"), gate_key(520, "take")}},
        {"keys the run never read are heard at once, and only once", 1000,
         {gate_place(0, true, "heard"), gate_key(100, "drop"), gate_place(300), gate_key(400, "drop"),
          gate_key(1000, "take")}},
        {"a new place while holding keeps the typing going", 1000,
         {gate_place(0), gate_key(200, "drop heard"), gate_place(300), gate_key(700, "drop"),
          gate_key(1300, "take")}},
        {"a new place after a key was taken is heard again", 1000,
         {gate_place(0), gate_key(100, "drop heard"), gate_key(700, "take"), gate_place(800),
          gate_key(900, "drop heard")}},
        // A question said before its box shows: nothing answers it before
        // the box, however long the pause; once it is open, a key a pause
        // after the last one is taken at once.
        {"question: keys through its words, at a pause, are dropped until the box opens", 1000,
         {gate_box_place(0, KeyGate::Box::words_first), gate_key(600, "drop heard"), gate_key(1300, "drop"),
          gate_key(2000, "drop"), gate_box_opens(2100), gate_key(2200, "drop"), gate_key(2800, "take")}},
        {"question: a key that went down before the box opened but arrives after it", 1000,
         {gate_box_place(0, KeyGate::Box::words_first), gate_box_opens(2000), gate_key(1900, "drop heard"),
          gate_key(2300, "drop"), gate_key(2900, "take")}},
        {"question: the first key, typed once the box is open, is taken", 1000,
         {gate_box_place(0, KeyGate::Box::words_first), gate_box_opens(2000), gate_key(2100, "take")}},
        // A start-up screen begins as its words begin, after its opening
        // sound, whenever that is; or as it opens, when it says nothing.
        {"screen: keys as its words begin are dropped, one a pause into them taken", 1000,
         {gate_box_place(0, KeyGate::Box::words_after_open), gate_key(700, "drop heard"), gate_box_opens(850),
          gate_key(1100, "drop"), gate_box_words(1370), gate_key(1372, "drop"), gate_key(1378, "drop"),
          gate_key(1800, "drop"), gate_key(2400, "take")}},
        {"screen: words before it opened are not its own", 1000,
         {gate_box_place(0, KeyGate::Box::words_after_open), gate_box_words(100), gate_box_opens(850),
          gate_box_words(1370), gate_key(1872, "take")}},
        {"screen: a pause before it opened does not count", 1000,
         {gate_box_place(0, KeyGate::Box::words_after_open), gate_box_opens(900), gate_key(1000, "drop heard"),
          gate_key(1500, "take")}},
        {"a box that did not come: the place begins when the wait is over", 1000,
         {gate_box_place(0, KeyGate::Box::words_after_open), gate_key(600, "drop heard"), gate_box_wait_over(700),
          gate_key(1100, "drop"), gate_key(1700, "take")}},
        {"the display's clock wraps", 0xFFFFFF00u,
         {gate_place(0), gate_key(200, "drop heard"), gate_key(0x100 + 100, "drop"), gate_key(0x100 + 700, "take")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyGate gate;
        for (const GateStep& s : c.steps) {
            const auto at = static_cast<std::uint32_t>(c.clock_start + static_cast<std::uint32_t>(s.at));
            if (s.place) {
                EXPECT_EQ(gate.place_begins(at, s.dropped, s.box) ? "heard" : "", s.expected) << "place at " << s.at;
            } else if (s.box_step == GateStep::BoxStep::opens) {
                gate.box_opens(at);
            } else if (s.box_step == GateStep::BoxStep::words) {
                gate.box_words_begin(at);
            } else if (s.box_step == GateStep::BoxStep::wait_over) {
                gate.box_wait_over(at);
            } else {
                EXPECT_EQ(gate_verdict_name(gate.key_down(at)), s.expected) << "key at " << s.at;
            }
        }
    }
}

// Without the display's own answer its time is the steady clock's plus the
// offset of the key that arrived soonest after it went down.
TEST(DisplayClockEstimate, TheKeyThatArrivedSoonestGivesTheOffset) {
    DisplayClockEstimate clock;
    EXPECT_EQ(clock.display_time_at(5000), std::nullopt);
    clock.key_arrived(100, 1030);   // 30 ms on the way
    clock.key_arrived(200, 1130);   // as quick
    clock.key_arrived(300, 3200);   // waited while the window was busy
    EXPECT_EQ(clock.display_time_at(4000), std::optional<std::uint32_t>(3070));
    clock.key_arrived(400, 1310);   // quicker than any before
    EXPECT_EQ(clock.display_time_at(4000), std::optional<std::uint32_t>(3090));
    // Across the display clock's wrap.
    DisplayClockEstimate wrapped;
    wrapped.key_arrived(0xFFFFFFF0u, 1000);
    wrapped.key_arrived(0x10u, 1040);  // 32 ms after the first went down, 40 ms later: slower
    EXPECT_EQ(wrapped.display_time_at(1100), std::optional<std::uint32_t>(0xFFFFFFF0u + 100));
}

}  // namespace
}  // namespace tolvan
