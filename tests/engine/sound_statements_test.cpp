// PITCH, CLICK, BEEP and SOUND: the requests on the sound queue, the kept
// length and shape, argument errors as output lines, and the wait for each
// sound.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using test::output_texts;
using Texts = std::vector<std::string>;

// A request as text, for comparing whole requests.
std::string describe(const SoundRequest& request) {
    // One generic lambda serves all request types. The `requires` test asks whether a type has a
    // `done` member at all, so a type without one still compiles and simply gets no event text.
    return std::visit(
        [](const auto& r) -> std::string {
            using T = std::decay_t<decltype(r)>;
            // Writes tenths, cut to a whole number, to avoid the long decimals of std::to_string:
            // 440 becomes "4400" and 0.55 becomes "5".
            auto num = [](double d) { return std::to_string(static_cast<long long>(d * 10)); };
            std::string done;
            if constexpr (requires { r.done; }) done = r.done ? " event" : " no-event";
            if constexpr (std::is_same_v<T, ClickCmd>) {
                return "CLICK " + std::to_string(r.click_number) + " " +
                       (r.pitch_period ? std::to_string(*r.pitch_period) : "none") + done;
            } else if constexpr (std::is_same_v<T, BeepCmd>) {
                return "BEEP" + done;
            } else if constexpr (std::is_same_v<T, SoundCmd>) {
                std::string s = "SOUND [";
                for (double f : r.params.frequencies) s += num(f) + ",";
                return s + "] " + num(r.params.length_ms) + " " + std::to_string(r.params.shape) + done;
            } else {
                return "other";
            }
        },
        request);
}

class SoundStatementsTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    TolvanInterpreter& interp() { return host.interp(); }
    // Runs a line as if typed, outside a program. Errors then come out as an output line without a
    // line number instead of as an exception.
    void type(std::string_view line) { interp().run_command(line); }
    Texts requests() {
        Texts out;
        for (const SoundRequest& r : host.recording().sound_requests) out.push_back(describe(r));
        return out;
    }
    Texts outputs() { return output_texts(host.recording()); }
    test::TestHost host;
};

TEST_F(SoundStatementsTest, PitchSetsThePeriodOrFails) {
    struct Case {
        const char* typed;
        std::int64_t period;
        const char* output;  // "" for none
    };
    // The cases share one interpreter and depend on their order. The quoted " 70 " is the last
    // value accepted, so each failure after it must leave 70 in place. Fractions are cut, 60.9 to
    // 60, and 1E300 has to be refused before any conversion, since it fits no integer type.
    const Case cases[] = {
        {"PITCH 0", 0, ""},
        {"PITCH 255", 255, ""},
        {"PITCH 60.9", 60, ""},
        {"PITCH \" 70 \"", 70, ""},
        {"PITCH 300", 70, "ERROR: PITCH value must be in range 0–255."},
        {"PITCH -1", 70, "ERROR: PITCH value must be in range 0–255."},
        {"PITCH 1E300", 70, "ERROR: PITCH value must be in range 0–255."},
        {"PITCH", 70, "ERROR: PITCH command requires an argument."},
    };
    for (const Case& c : cases) {
        const std::size_t before = outputs().size();
        type(c.typed);
        EXPECT_EQ(interp().pitch_period, c.period) << c.typed;
        const Texts after = outputs();
        // Looks at the first character: it is zero for "", the cases that must not add any output.
        if (*c.output)
            EXPECT_EQ(after.back(), c.output) << c.typed;
        else
            EXPECT_EQ(after.size(), before) << c.typed;
    }
    EXPECT_TRUE(requests().empty());  // PITCH plays nothing
}

TEST_F(SoundStatementsTest, ProgramsAPitchOutOfRangeStopsTheRun) {
    test::use_run_loop(host);
    host.run_program("10 PITCH 300\n20 PRINT 1");
    EXPECT_EQ(outputs(), Texts{"ERROR on line 10: PITCH value must be in range 0–255."});
}

TEST_F(SoundStatementsTest, EachStatementPutsItsRequest) {
    type("PITCH 80: CLICK 5");
    type("BEEP");
    type("SOUND 440,550;500;3");
    type("SOUND 330");        // length and shape kept from the last SOUND
    type("SOUND 440;;5");     // the empty part is dropped: 5 is the length
    type("SOUND 440;100;12"); // shapes above 9 become 9
    type("SOUND ;100");       // the leading empty part is dropped: 100 is a frequency
    // Frequencies and lengths are in tenths, shapes are not. The third SOUND reads 5 as its
    // length, hence 50, and keeps shape 3. The last one takes both its length of 100 and its shape
    // 9 from the SOUND before it. CLICK carries the period that PITCH set on the same line.
    EXPECT_EQ(requests(), (Texts{
                              "CLICK 5 80 event",
                              "BEEP event",
                              "SOUND [4400,5500,] 5000 3 event",
                              "SOUND [3300,] 5000 3 event",
                              "SOUND [4400,] 50 3 event",
                              "SOUND [4400,] 1000 9 event",
                              "SOUND [1000,] 1000 9 event",
                          }));
    EXPECT_TRUE(outputs().empty());
}

TEST_F(SoundStatementsTest, ArgumentErrorsBecomeOutputLinesAndTheProgramGoesOn) {
    test::use_run_loop(host);
    host.run_program(
        "10 CLICK 20: PRINT 1\n"
        "20 CLICK\n"
        "30 CLICK \"X\": CLICK 1E300\n"
        "40 BEEP 1\n"
        "50 SOUND\n"
        "60 SOUND 440;7;\"Y\"\n"
        "70 PRINT 2");
    const Texts out = outputs();
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], "Invalid parameters in CLICK: CLICK sound number must be between 0 and 19.");
    EXPECT_EQ(out[1], " 1");
    EXPECT_EQ(out[2], "Invalid parameters in CLICK: CLICK command requires a sound number.");
    // Only the start of the message is checked, as the rest depends on how the text "X" fails to
    // become a number.
    EXPECT_EQ(out[3].rfind("Invalid parameters in CLICK: ", 0), 0u) << out[3];
    EXPECT_EQ(out[4], "Invalid parameters in CLICK: CLICK sound number must be between 0 and 19.");
    EXPECT_EQ(out[5], "Syntax error: BEEP takes no arguments.");
    EXPECT_EQ(out[6], "Invalid parameters in SOUND: SOUND command requires at least one frequency.");
    EXPECT_EQ(out[7].rfind("Invalid parameters in SOUND: ", 0), 0u) << out[7];
    EXPECT_EQ(out[8], " 2");
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(interp().sound_length, 7);  // stored before the shape failed
}

// An interpreter without a host has no queue and nobody to signal the end of a sound, so waiting
// would hang. The length and shape are still stored.
TEST_F(SoundStatementsTest, WithoutASoundQueueNothingWaitsAndNothingFails) {
    TolvanInterpreter bare;
    bare.run_command("CLICK 5: BEEP: SOUND 440;200;2");
    EXPECT_EQ(bare.sound_length, 200);
    EXPECT_EQ(bare.sound_shape, 2);
}

TEST_F(SoundStatementsTest, TheStatementWaitsUntilTheSoundIsDone) {
    // Nobody serves this queue, so the test itself plays the part of the sound thread and decides
    // when a sound is done.
    SoundQueue unserved;
    interp().sound_queue = &unserved;
    for (const char* statement : {"CLICK 1", "BEEP", "SOUND 440"}) {
        std::atomic<bool> returned{false};
        std::thread runner([&] {
            interp().run_command(statement);
            returned = true;
        });
        // The limit of five seconds turns a statement that queues nothing into a failed test
        // instead of a hang.
        std::optional<SoundRequest> request = unserved.get_for(std::chrono::seconds(5));
        ASSERT_TRUE(request) << statement;
        // Gives a statement that does not wait the time to return and be noticed. On a slow
        // machine the check could miss such a statement, but it can't fail a correct one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(returned) << statement;
        std::visit(
            [](auto& r) {
                // Setting the event is what lets the runner go on; the join below would otherwise
                // never return.
                if constexpr (requires { r.done; }) r.done->set();
            },
            *request);
        runner.join();
        EXPECT_TRUE(returned) << statement;
    }
}

}  // namespace
}  // namespace tolvan
