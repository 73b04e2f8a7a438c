// Construction of the interpreter, its start values, reset and soft reset,
// and the I/O port model behind INP and OUT.
#include <gtest/gtest.h>

#include "engine/interpreter.h"
#include "engine/support/test_host.h"
#include "language/errors.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using test::tokenize;

// Gives every field that reset() puts back a value other than its start value.
void dirty(TolvanInterpreter& in) {
    in.scalar_vars["A"] = 1.0;
    in.array_vars.emplace("B", BasicArray({3}));
    in.program_lines[10] = TolvanBasicLine(10, tokenize("PRINT 1"));
    // The program has one line, so index 3 points at none. It only has to differ from the start
    // value, as nothing is run in this state.
    in.current_line_idx = 3;
    in.data_pointer = 2;
    in.data_values = {1.0, std::string("X")};
    in.return_stack.push_back(LineReturn{1, 2, 0});
    in.then_context = ThenContext{};
    in.then_context_stack.push_back(ThenContext{});
    in.for_loop_stack.push_back(ForRecord{});
    in.user_functions["FNA"] = FunctionDef{"X", tokenize("X*2")};
    in.sound_length = 9;
    in.sound_shape = 3;
    in.last_jump_from_next = true;
    in.resume_from_cmd_index = 2;
    // Not the same field as is_running further down: reset() clears this one and leaves the other
    // set.
    in.is_running_ = true;
    in.step_mode = true;
    in.debug_skip_next_check = true;
    // A queued watch change. reset() has to drop it without announcing it, which the test checks
    // by counting the host's calls.
    in.watch_pending.emplace_back("A", WatchChange{"A", 0.0, 1.0});
    in.output_mode = 1;
    in.pending_print_separator = ";";
    in.pending_lprint_separator = ",";
    in.current_lprint_col = 5;
    in.cont_is_possible = true;
    // Set and read through methods, while the other fields here are reached directly.
    in.set_termination_reason(std::string("error"));
    in.current_print_col = 7;
    in.current_print_row = 8;
    in.pitch_period = 99;
    in.external_interrupt = true;
    in.last_rnd_value = 0.5;
    in.port_state[5] = 1;
    // Any map makes the latch count as taken, even one holding a single port.
    in.rtc_latch = std::map<std::int64_t, std::int64_t>{{0x91, 1}};
    in.program_ram_valid = true;
    in.program_ram_dirty = true;
    in.program_ram_end_exclusive = 300;
    in.on_error_goto_line = 100;
    in.last_extended_string_var_name = "A$";
    // From here on come fields that reset() must leave alone; ResetRestoresTheStartValues checks
    // that they survive.
    in.breakpoints.insert(10);
    in.watched_vars.insert("A");
    in.cursor_was_set = true;
    in.is_running = true;
    in.programs_folder = "/tmp";
}

// Used both for a new interpreter and for one after reset(). It therefore covers only fields on
// which the two agree; those that reset() keeps are checked by the callers.
void expect_start_values(const TolvanInterpreter& in) {
    EXPECT_TRUE(in.scalar_vars.empty());
    EXPECT_TRUE(in.array_vars.empty());
    EXPECT_TRUE(in.program_lines.empty());
    // The index starts at 0, not at "no line", even though there is no program yet.
    EXPECT_EQ(in.current_line_idx, std::optional<std::int64_t>(0));
    EXPECT_EQ(in.data_pointer, 0);
    EXPECT_TRUE(in.data_values.empty());
    EXPECT_TRUE(in.return_stack.empty());
    EXPECT_FALSE(in.then_context);
    EXPECT_TRUE(in.then_context_stack.empty());
    EXPECT_TRUE(in.for_loop_stack.empty());
    EXPECT_TRUE(in.user_functions.empty());
    // Not every start value is zero: sound_length begins at 4 and pitch_period at 56. A reset that
    // merely zeroed the fields would fail here.
    EXPECT_EQ(in.sound_length, 4);
    EXPECT_EQ(in.sound_shape, 0);
    EXPECT_FALSE(in.last_jump_from_next);
    EXPECT_FALSE(in.resume_from_cmd_index);
    EXPECT_FALSE(in.is_running_);
    EXPECT_FALSE(in.step_mode);
    EXPECT_FALSE(in.debug_skip_next_check);
    EXPECT_TRUE(in.watch_pending.empty());
    EXPECT_EQ(in.output_mode, 0);
    // The separator is optional, so this asks whether one is pending at all, not which one it is.
    EXPECT_FALSE(in.pending_print_separator);
    EXPECT_FALSE(in.pending_lprint_separator);
    EXPECT_EQ(in.current_lprint_col, 0);
    EXPECT_FALSE(in.cont_is_possible);
    EXPECT_FALSE(in.get_termination_reason());
    EXPECT_EQ(in.current_print_col, 0);
    EXPECT_EQ(in.current_print_row, 0);
    EXPECT_EQ(in.pitch_period, 56);
    EXPECT_FALSE(in.external_interrupt);
    EXPECT_FALSE(in.last_rnd_value);
    EXPECT_TRUE(in.port_state.empty());
    EXPECT_FALSE(in.rtc_latch);
    EXPECT_FALSE(in.program_ram_valid);
    EXPECT_FALSE(in.program_ram_dirty);
    EXPECT_FALSE(in.program_ram_end_exclusive);
    EXPECT_FALSE(in.on_error_goto_line);
    EXPECT_FALSE(in.last_extended_string_var_name);
}

TEST(InterpreterTest, ConstructsWithoutArguments) {
    TolvanInterpreter in;
    expect_start_values(in);
    // These are the fields expect_start_values leaves out because reset() does not put them back.
    EXPECT_TRUE(in.breakpoints.empty());
    EXPECT_TRUE(in.watched_vars.empty());
    EXPECT_FALSE(in.cursor_was_set);
    EXPECT_FALSE(in.is_running);
    EXPECT_FALSE(in.programs_folder);
    EXPECT_EQ(in.watch_first_ts, 0.0);
    EXPECT_EQ(in.watch_last_ts, 0.0);
    EXPECT_FALSE(in.output_callback);
    EXPECT_EQ(in.memory_map, nullptr);
    EXPECT_EQ(in.tts_queue, nullptr);
    EXPECT_EQ(in.pause_event, nullptr);
}

TEST(InterpreterTest, ConstructionCallsNothing) {
    test::TestHost host;
    // Building the host also builds its interpreter, so the count covers the whole construction.
    EXPECT_EQ(host.recording().total_calls(), 0u);
    EXPECT_EQ(host.memory()->size(), 0u);  // the memory map was not touched
    EXPECT_FALSE(host.interp().is_running);
    EXPECT_TRUE(host.interp().output_callback);
    // Addresses are compared: the interpreter must point at the host's own queues and event, since
    // the host looks at the same objects.
    EXPECT_EQ(host.interp().tts_queue, &host.speech_queue());
    EXPECT_EQ(host.interp().sound_queue, &host.sound_queue());
    EXPECT_EQ(host.interp().pause_event, &host.pause_event());
}

TEST(InterpreterTest, InstancesShareNothing) {
    TolvanInterpreter one, two;
    one.scalar_vars["A"] = 1.0;
    one.breakpoints.insert(10);
    one.data_values.push_back(1.0);
    one.user_functions["FNA"] = FunctionDef{"X", {}};
    // The second interpreter existed before the first was changed, so state shared between
    // instances would show up here.
    EXPECT_TRUE(two.scalar_vars.empty());
    EXPECT_TRUE(two.breakpoints.empty());
    EXPECT_TRUE(two.data_values.empty());
    EXPECT_TRUE(two.user_functions.empty());
    // The sensor is part of each interpreter; different addresses show that there is no common
    // one.
    EXPECT_NE(&one.thermal_sensor, &two.thermal_sensor);
}

TEST(InterpreterTest, WorksWithoutCallbacks) {
    set_language("en");
    TolvanInterpreter in;
    const TokenList key = tokenize("KEY$");
    // With nobody to ask for a key, KEY$ is the empty string, the same as when no key is pressed.
    EXPECT_EQ(in.eval_expr_from_tokens(key), BasicValue(std::string()));
    // Three keyboard ports are added up, so a single row reading something else than 0 would
    // change the sum.
    const TokenList keyboard = tokenize("INP(137)+INP(138)+INP(140)");
    EXPECT_EQ(in.eval_expr_from_tokens(keyboard), BasicValue(0.0));
    // Without a memory map a valid address reads 0. The range check still applies: 70000 is above
    // 65535 and throws.
    const TokenList peek = tokenize("PEEK(100)");
    EXPECT_EQ(in.eval_expr_from_tokens(peek), BasicValue(0.0));
    const TokenList bad_peek = tokenize("PEEK(70000)");
    EXPECT_THROW(in.eval_expr_from_tokens(bad_peek), ValueError);
    in.output_message("dropped");  // no callback: nothing happens
}

TEST(InterpreterTest, ResetRestoresTheStartValues) {
    TolvanInterpreter fresh;
    // reset() on an untouched interpreter must change nothing, which shows that the constructor
    // and reset() agree on the start values.
    fresh.reset();
    expect_start_values(fresh);

    test::TestHost host;
    TolvanInterpreter& in = host.interp();
    dirty(in);
    in.reset();
    expect_start_values(in);
    // Kept: debugger sets, cursor flag, the window's fields, callbacks.
    EXPECT_EQ(in.breakpoints, std::set<std::int64_t>{10});
    EXPECT_EQ(in.watched_vars, std::set<std::string>{"A"});
    EXPECT_TRUE(in.cursor_was_set);
    EXPECT_TRUE(in.is_running);
    EXPECT_EQ(in.programs_folder, std::filesystem::path("/tmp"));
    EXPECT_TRUE(in.output_callback);
    EXPECT_EQ(host.recording().total_calls(), 0u);  // pending watches dropped silently
}

TEST(InterpreterTest, SoftResetKeepsProgramDataAndFunctions) {
    set_language("en");
    test::TestHost host;
    TolvanInterpreter& in = host.interp();
    // The same starting state as in the reset test, so the two lists below show exactly where
    // soft_reset() differs from reset().
    dirty(in);
    in.soft_reset();
    // Cleared.
    EXPECT_TRUE(in.scalar_vars.empty());
    EXPECT_TRUE(in.array_vars.empty());
    EXPECT_TRUE(in.return_stack.empty());
    EXPECT_TRUE(in.then_context_stack.empty());
    EXPECT_TRUE(in.for_loop_stack.empty());
    EXPECT_EQ(in.data_pointer, 0);
    EXPECT_FALSE(in.then_context);
    EXPECT_FALSE(in.cont_is_possible);
    EXPECT_FALSE(in.pending_print_separator);
    EXPECT_FALSE(in.pending_lprint_separator);
    EXPECT_EQ(in.current_lprint_col, 0);
    EXPECT_EQ(in.current_print_col, 0);
    EXPECT_EQ(in.current_print_row, 0);
    // Pitch goes back to 56, but the sound length and shape further down keep their values.
    EXPECT_EQ(in.pitch_period, 56);
    EXPECT_FALSE(in.last_rnd_value);
    EXPECT_FALSE(in.on_error_goto_line);
    EXPECT_FALSE(in.last_extended_string_var_name);
    // Kept.
    EXPECT_EQ(in.program_lines.size(), 1u);
    // The DATA values stay while data_pointer goes back to 0, so READ can begin again without the
    // program being read anew.
    EXPECT_EQ(in.data_values.size(), 2u);
    EXPECT_TRUE(in.user_functions.count("FNA"));
    EXPECT_EQ(in.sound_length, 9);
    EXPECT_EQ(in.sound_shape, 3);
    EXPECT_EQ(in.output_mode, 1);
    EXPECT_EQ(in.port_state.at(5), 1);
    EXPECT_TRUE(in.rtc_latch);
    // The position is kept. A caller that wants to run from the first line must set
    // current_line_idx to 0 itself after soft_reset().
    EXPECT_EQ(in.current_line_idx, std::optional<std::int64_t>(3));
    // Whether a run is going on, and why the last one ended, is not soft_reset()'s business;
    // reset() clears both.
    EXPECT_TRUE(in.is_running_);
    EXPECT_EQ(in.get_termination_reason(), std::optional<std::string>("error"));
    EXPECT_TRUE(in.step_mode);
    EXPECT_EQ(in.watch_pending.size(), 1u);
    EXPECT_TRUE(in.external_interrupt);
    EXPECT_TRUE(in.last_jump_from_next);
    EXPECT_EQ(in.resume_from_cmd_index, std::optional<std::int64_t>(2));
    // The function still works and variables read as never assigned.
    EXPECT_EQ(host.eval("FNA(4)"), BasicValue(8.0));
    EXPECT_EQ(host.eval("A"), BasicValue(0.0));
}

// Ports are reached directly through inp_port and out_port, without typing a line or running a
// program. Each test gets a new host, so no stored port or latch carries over.
class PortTest : public ::testing::Test {
protected:
    // The shutdown message is compared word for word, so the language has to be fixed before each
    // test.
    void SetUp() override { set_language("en"); }
    std::int64_t inp(std::int64_t port) { return host.interp().inp_port(port); }
    void out(std::int64_t port, std::int64_t value) { host.interp().out_port(port, value); }
    test::TestHost host;
};

TEST_F(PortTest, ClockLatch) {
    host.set_now({2026, 3, 4, 13, 14, 15, 160000, 2});
    EXPECT_EQ(inp(0x91), 13);  // live clock, nothing latched
    // Reading the hour alone must not latch; only a read of port 0x90 does.
    EXPECT_FALSE(host.interp().rtc_latch);
    // Port 0x90 gives the hundredths of a second, 160000 microseconds being 16, and freezes the
    // other clock fields at the same moment.
    EXPECT_EQ(inp(0x90), 16);
    // Every field changes, so a port that still followed the live clock would give a different
    // number in the loop below.
    host.set_now({2027, 5, 6, 1, 2, 3, 0, 4});
    // In port order: hour, minute, second, month, day, the year without its century (2026 gives
    // 26), and the last field given to set_now.
    const std::int64_t latched[] = {13, 14, 15, 3, 4, 26, 2};
    for (std::int64_t p = 0x91; p <= 0x97; ++p) EXPECT_EQ(inp(p), latched[p - 0x91]) << p;
    // 146 is 0x92, the minute. A written value comes before the latched 14.
    out(146, 99);
    EXPECT_EQ(inp(146), 99);
    host.interp().reset();
    // reset() dropped both the written 99 and the latch, so the minute comes from the live clock
    // again, which now says 2.
    EXPECT_EQ(inp(146), 2);
}

TEST_F(PortTest, StoredAndFixedPorts) {
    out(400, 7);
    EXPECT_EQ(inp(400), 7);
    EXPECT_EQ(inp(401), 0);
    // Ports 656 and 170 accept a write but do not keep it; both go on reading 0.
    out(656, 5);
    out(170, 5);
    EXPECT_EQ(inp(656), 0);
    EXPECT_EQ(inp(170), 0);
    // Port numbers wrap at 16 bits: 65541 is port 5.
    out(65536 + 5, 1);
    EXPECT_EQ(inp(5), 1);
    // Only the low byte is stored: 300 - 256 = 44, and -1 below becomes 255.
    out(139, 300);
    EXPECT_EQ(inp(139), 44);
    out(6, -1);
    EXPECT_EQ(inp(6), 255);
    // The form taking BASIC values accepts a string as the port number, blanks included, and cuts
    // 2.9 down to 2.
    host.interp().out_port(BasicValue(std::string(" 7 ")), BasicValue(2.9));
    EXPECT_EQ(inp(7), 2);
}

TEST_F(PortTest, KeyboardRowsAskTheWindow) {
    host.set_keyboard_row(137, 0x41);
    // The write must have no effect on the read: a keyboard port answers with what the window
    // reports, here 0x41 and not 9.
    out(137, 9);
    EXPECT_EQ(inp(137), 0x41);
    EXPECT_EQ(inp(138), 0);
    // Each read asks the window once and the write did not ask at all, so exactly two ports are
    // listed, in the order read.
    EXPECT_EQ(host.recording().keyboard_ports, (std::vector<std::int64_t>{137, 138}));
    TolvanInterpreter bare;
    // Without a window to ask, a keyboard row reads as 0.
    EXPECT_EQ(bare.inp_port(std::int64_t{137}), 0);
}

TEST_F(PortTest, PowerStrobeShutsDown) {
    for (std::int64_t p : {184, 191}) {
        try {
            inp(p);
            // Reached only if inp() returned normally. The port number is added to show which of
            // the two failed to throw.
            ADD_FAILURE() << p;
        } catch (const BasicShutdown& e) {
            // 0xB8 is 184. The text is fixed, so it names $B8 for port 191 as well.
            EXPECT_STREQ(e.what(), "System shutdown via power strobe port $B8.");
        }
    }
    EXPECT_THROW(out(184, 0), BasicShutdown);
    EXPECT_THROW(out(190, 255), BasicShutdown);
    // The shutdown is thrown before the value is stored, so neither write leaves a trace.
    EXPECT_TRUE(host.interp().port_state.empty());
}

}  // namespace
}  // namespace tolvan
