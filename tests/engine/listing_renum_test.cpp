// LIST, LLIST, EDIT, MODE and RENUM.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "engine/support/typed_commands_fixture.h"
#include "language/basic_line.h"
#include "language/lang.h"

namespace tolvan {
namespace {

using test::output_texts;
using Texts = std::vector<std::string>;

// Programs are put in with load(), commands are typed, and the results are read from the recorded
// host calls or straight from program_lines.
class ListingTest : public test::TypedCommandsTest {
protected:
    // The program as its lines' texts, in line order.
    Texts program() {
        Texts out;
        for (const auto& entry : interp().program_lines) out.push_back(entry.second.to_text());
        return out;
    }
    // Program text in the form to_text() gives it.
    static Texts normalized(const std::string& text) {
        Texts out;
        // Expected programs go through the same parsing and printing as the real ones, so
        // comparisons do not depend on spacing: "STOP: PRINT 2" comes out as "STOP:PRINT 2".
        for (const TolvanBasicLine& line : text_to_lines(text)) out.push_back(line.to_text());
        return out;
    }
};

TEST_F(ListingTest, ListStartsAtTheFirstLineAtOrAfterItsArgument) {
    struct Case {
        const char* typed;
        Texts lines;
    };
    const Case cases[] = {
        {"LIST", {"10 PRINT 1", "20 PRINT 2", "30 PRINT 3"}},
        {"LIST 15", {"20 PRINT 2", "30 PRINT 3"}},
        {"LIST 20.9", {"20 PRINT 2", "30 PRINT 3"}},
        {"LIST -5", {"10 PRINT 1", "20 PRINT 2", "30 PRINT 3"}},
        {"LIST 100-200", {"10 PRINT 1", "20 PRINT 2", "30 PRINT 3"}},  // one expression: -100
        {"LIST 31", {""}},
        {"LIST 1E300", {""}},
        {"A$=\"20\": LIST A$", {"20 PRINT 2", "30 PRINT 3"}},
        {"A$=\"ABC\": LIST A$", {"ERROR: LIST: invalid parameter."}},
    };
    load("10 PRINT 1\n20 PRINT 2\n30 PRINT 3");
    // A pitch other than the starting 56, so the check in the loop shows that LIST passes on the
    // current setting.
    type("PITCH 70");
    for (const Case& c : cases) {
        // Outputs pile up over all cases; only those added by this case are compared.
        const std::size_t before = host.recording().outputs.size();
        type(c.typed);
        const auto all = host.recording().outputs;
        Texts got;
        for (std::size_t i = before; i < all.size(); ++i) {
            got.push_back(all[i].text);
            // Errors are collected for the comparison, but the pitch and newline checks are meant
            // for listed lines only.
            if (got.back().rfind("ERROR", 0) == 0) continue;
            EXPECT_EQ(all[i].options.pitch_period, 70) << c.typed;
            EXPECT_TRUE(all[i].options.add_newline) << c.typed;
        }
        EXPECT_EQ(got, c.lines) << c.typed;
    }
}

TEST_F(ListingTest, AnEmptyProgramAsksTheEditorFirst) {
    type("LIST");
    EXPECT_EQ(outputs(), Texts{""});
    type("LLIST");
    EXPECT_TRUE(host.recording().lprints.empty());
    // Both commands ask the editor for its text when there is no program, once each.
    EXPECT_EQ(host.recording().sync_calls, 2);

    // The program arrives while LIST is already at work, so LIST must look at program_lines again
    // after the callback returns.
    interp().sync_program_from_editor_callback = [this] { load("5 REM FROM EDITOR"); };
    type("LIST");
    EXPECT_EQ(outputs().back(), "5 REM FROM EDITOR");
}

TEST_F(ListingTest, LlistFillsThePrinterBuffer) {
    load("10 PRINT 1\n20 PRINT 2");
    type("LLIST 11");
    const auto lprints = host.recording().lprints;
    ASSERT_EQ(lprints.size(), 1u);
    EXPECT_EQ(lprints[0], std::make_pair(std::string("20 PRINT 2"), true));
    // Past the last line LLIST adds nothing to the printer buffer. The wrong argument in the next
    // command is reported as normal output, not on the printer.
    type("LLIST 21");
    type("LLIST \"X\"");
    EXPECT_EQ(host.recording().lprints.size(), 1u);
    EXPECT_EQ(outputs(), Texts{"ERROR: LLIST: invalid parameter."});
    EXPECT_TRUE(host.recording().running_states.empty());  // LLIST is never a run for the window
}

TEST_F(ListingTest, ATypedListIsARunForTheWindowAndCanBeInterrupted) {
    load("10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n40 PRINT 4");
    Texts listed;
    interp().output_callback = [&](const std::string& text, const OutputOptions&) {
        listed.push_back(text);
        if (listed.size() == 2) interp().stop();  // the window's interrupt while line 20 is spoken
    };
    type("LIST");
    EXPECT_EQ(listed, (Texts{"10 PRINT 1", "20 PRINT 2"}));
    const auto states = host.recording().running_states;
    // LIST reports its start and its end to the window. The end carries no reason, unlike that of
    // a program run, which gives "ended".
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].running);
    EXPECT_FALSE(states[1].running);
    EXPECT_FALSE(states[1].reason);
    EXPECT_FALSE(interp().cont_is_possible);  // the interrupt did not make CONT possible
    EXPECT_FALSE(interp().is_running_);

    // A later listing is not cut short by the earlier interrupt.
    listed.clear();
    // The same recording without the stop(). If the earlier request were still pending, this
    // listing would break off early.
    interp().output_callback = [&](const std::string& text, const OutputOptions&) { listed.push_back(text); };
    type("LIST 30");
    EXPECT_EQ(listed, (Texts{"30 PRINT 3", "40 PRINT 4"}));
}

TEST_F(ListingTest, AnInterruptFromTheWindowsThreadEndsTheListingAndKeepsAStoppedProgram) {
    host.run_program("10 PRINT 1: STOP: PRINT 2\n20 PRINT 3\n30 REM\n40 REM");
    ASSERT_TRUE(interp().cont_is_possible);
    std::promise<void> second_line;
    std::promise<void> stopped;
    std::shared_future<void> stopped_future = stopped.get_future().share();
    Texts listed;
    // Kept so that the recording can be put back before CONT; until then the listed lines do not
    // appear in outputs().
    const auto record = interp().output_callback;
    interp().output_callback = [&](const std::string& text, const OutputOptions&) {
        listed.push_back(text);
        if (listed.size() == 2) {
            // A promise may be set only once. The size is 2 for just one call, so this cannot
            // happen twice.
            second_line.set_value();
            stopped_future.wait();  // the line is being spoken when the interrupt comes
        }
    };
    std::thread window([&] {
        second_line.get_future().wait();
        interp().stop();
        stopped.set_value();
    });
    type("LIST");
    // The thread uses local variables by reference, so it must have ended before the test leaves
    // this function.
    window.join();
    EXPECT_EQ(listed, (Texts{"10 PRINT 1:STOP:PRINT 2", "20 PRINT 3"}));
    EXPECT_TRUE(interp().cont_is_possible);

    interp().output_callback = record;
    // The stopped program goes on in this thread, so its output is complete when type() returns.
    interp().continue_program_callback = [this] { interp().resume_execution(); };
    type("CONT");
    // The 1 comes from the first run; 2 and 3 show that CONT picked up right after the STOP
    // despite the interrupted listing.
    EXPECT_EQ(outputs(), (Texts{" 1", " 2", " 3"}));
}

TEST_F(ListingTest, ListInsideARunKeepsTheRunsState) {
    host.run_program("10 LIST 20\n20 REM X");
    EXPECT_EQ(outputs(), Texts{"20 REM X"});
    const auto states = host.recording().running_states;
    ASSERT_EQ(states.size(), 2u);  // the run's own start and end only
    // A LIST inside a program must not report an end of its own: the last state is the run's, with
    // its reason.
    EXPECT_EQ(states[1].reason, std::optional<std::string>("ended"));
}

TEST_F(ListingTest, EditHandsTheLineToTheInputField) {
    load("10 PRINT X");
    type("EDIT 10");
    type("EDIT 10.5");
    EXPECT_EQ(host.recording().line_edit_calls, (Texts{"10 PRINT X", "10 PRINT X"}));
    type("EDIT 99");
    // A missing argument and a string give the same message, while a number without a line, like
    // 99 above, has its own.
    type("EDIT");
    type("EDIT \"Q\"");
    EXPECT_EQ(outputs(), (Texts{"ERROR: Line 99 does not exist.", "ERROR: Syntax error: EDIT requires a line number.",
                                "ERROR: Syntax error: EDIT requires a line number."}));
    EXPECT_EQ(host.recording().line_edit_calls.size(), 2u);
}

TEST_F(ListingTest, ModeChoosesSpokenOrShownOutput) {
    struct Case {
        const char* typed;
        std::int64_t mode;
        const char* error;
    };
    // The order of the cases matters, as each starts with the mode the one before left. The two
    // refused commands expect 0 because MODE -0.5, cut to 0, came before them.
    const Case cases[] = {
        {"MODE 1", 1, ""},
        {"MODE 0", 0, ""},
        {"MODE 1.7", 1, ""},
        {"MODE -0.5", 0, ""},
        {"MODE 2", 0, "ERROR: Invalid value for MODE. Use 0 or 1."},
        {"MODE", 0, "ERROR: MODE command requires argument 0 or 1."},
    };
    for (const Case& c : cases) {
        const std::size_t before = outputs().size();
        type(c.typed);
        EXPECT_EQ(interp().output_mode, c.mode) << c.typed;
        if (*c.error)
            EXPECT_EQ(outputs().back(), c.error) << c.typed;
        else
            EXPECT_EQ(outputs().size(), before) << c.typed;
    }
    type("MODE \"Z\"");
    EXPECT_EQ(outputs().back().rfind("ERROR: ", 0), 0u);
}

// ---- RENUM ----

TEST_F(ListingTest, RenumNumbersTheLinesFromStartByStep) {
    struct Case {
        const char* typed;
        Texts numbers;
    };
    const Case cases[] = {
        {"RENUM", {"10", "20", "30"}},
        {"RENUM 100", {"100", "110", "120"}},
        {"RENUM 100, 5", {"100", "105", "110"}},
        {"RENUM , 5", {"5", "15", "25"}},
        {"RENUM 100.9, 10.2", {"100", "110", "120"}},
        {"RENUM 1000, -10", {"980", "990", "1000"}},  // order reversed
    };
    for (const Case& c : cases) {
        // Loaded anew for each case, since the RENUM before has changed the numbers.
        load("5 PRINT 5\n7 PRINT 7\n12 PRINT 12");
        type(c.typed);
        Texts numbers;
        for (const auto& entry : interp().program_lines) numbers.push_back(std::to_string(entry.first));
        EXPECT_EQ(numbers, c.numbers) << c.typed;
    }
    // Still the result of the last case: the line that was first, number 5, is now the last.
    EXPECT_EQ(interp().program_lines.at(1000).to_text(), "1000 PRINT 5");
    EXPECT_TRUE(outputs().empty());
    // One refresh for each of the six RENUM commands; load() causes none.
    EXPECT_EQ(host.recording().update_editor_calls, 6);
}

TEST_F(ListingTest, RenumRewritesEveryJumpTarget) {
    struct Case {
        const char* before;
        const char* after;
    };
    // In all cases 5, 7 and 12 become 10, 20 and 30. Targets are rewritten after GOTO, GOSUB,
    // THEN, ELSE and RUN, in ON lists too. A target with no line, like 99, stays. In 12+X only the
    // number changes. Equal numbers in PRINT, strings and REM are left alone.
    const Case cases[] = {
        {"5 GOTO 12\n7 IF A THEN 5\n12 ON X GOSUB 5, 7, 12",
         "10 GOTO 30\n20 IF A THEN 10\n30 ON X GOSUB 10, 20, 30"},
        {"5 GOTO 99\n7 GOTO 12.0\n12 ON ERROR GOTO 7", "10 GOTO 99\n20 GOTO 30\n30 ON ERROR GOTO 20"},
        {"5 IF A THEN GOSUB 12\n7 GOTO 12+X\n12 END", "10 IF A THEN GOSUB 30\n20 GOTO 30+X\n30 END"},
        {"5 IF A THEN 7 ELSE 12\n7 IF A THEN PRINT 1 ELSE 5\n12 RUN 7",
         "10 IF A THEN 20 ELSE 30\n20 IF A THEN PRINT 1 ELSE 10\n30 RUN 20"},
        {"5 ON X GOTO 7, 12: PRINT 7\n7 PRINT \"GOTO 12\"\n12 REM GOTO 12",
         "10 ON X GOTO 20, 30: PRINT 7\n20 PRINT \"GOTO 12\"\n30 REM GOTO 12"},
        {"5 IF A THEN ON B GOTO 7 ELSE 12\n7 GOSUB 12: GOTO 5\n12 RETURN",
         "10 IF A THEN ON B GOTO 20 ELSE 30\n20 GOSUB 30: GOTO 10\n30 RETURN"},
    };
    for (const Case& c : cases) {
        load(c.before);
        type("RENUM");
        EXPECT_EQ(program(), normalized(c.after)) << c.before;
    }
}

TEST_F(ListingTest, ARenumberedProgramRunsTheSameWay) {
    const std::string text =
        "1 ON ERROR GOTO 90\n"
        "2 FOR I=1 TO 3\n"
        "3 ON I GOSUB 50, 60, 70: PRINT 0\n"
        "4 NEXT I\n"
        "5 IF 1 THEN 8 ELSE 9\n"
        "8 PRINT 8: GOTO 11\n"
        "9 PRINT 9\n"
        "11 PRINT 1/0\n"
        "50 PRINT 50: RETURN\n"
        "60 PRINT 60: RETURN\n"
        "70 IF 0 THEN 50 ELSE PRINT 70: RETURN\n"
        "90 PRINT 90: END";
    host.run_program(text);
    const Texts first = outputs();
    // Asserted first: comparing the two runs says little unless the first one took the intended
    // path.
    ASSERT_EQ(first, (Texts{" 50", " 0", " 60", " 0", " 70", " 0", " 8", " 90"}));
    // The twelve lines become 1000 to 1033, so every jump target changes.
    type("RENUM 1000, 3");
    // Clears the variables, stacks and error handler left by the first run. It does not move the
    // position, so the next line sets that back to the first line.
    interp().soft_reset();
    interp().current_line_idx = 0;
    host.run();
    const Texts all = outputs();
    // RENUM itself prints nothing, so whatever follows the first run's texts belongs to the second
    // run.
    EXPECT_EQ(Texts(all.begin() + static_cast<std::ptrdiff_t>(first.size()), all.end()), first);
}

TEST_F(ListingTest, RenumFailsBeforeChangingAnything) {
    type("RENUM 10, 0");  // also with no program
    load("5 PRINT 5\n7 GOTO 5");
    const Texts before = program();
    type("RENUM 10, 0");
    type("RENUM X$");
    // The first line would still fit as 65530, but the second would become 65540. All numbers must
    // be checked before any line is moved, or the program would be left half renumbered.
    type("RENUM 65530");  // line numbers are 16-bit
    type("RENUM -10");
    EXPECT_EQ(program(), before);
    const Texts out = outputs();
    // One error for each of the five RENUM commands, including the one typed before there was a
    // program.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], "ERROR: RENUM: increment cannot be 0.");
    EXPECT_EQ(out[1], "ERROR: RENUM: increment cannot be 0.");
    EXPECT_EQ(out[2], "ERROR: RENUM: invalid parameters (numbers expected).");
    EXPECT_EQ(out[3], "ERROR: The number 65540 does not fit into two bytes (0-65535).");
    EXPECT_EQ(out[4], "ERROR: The number -10 does not fit into two bytes (0-65535).");
    // A refused RENUM must not refresh the editor either.
    EXPECT_EQ(host.recording().update_editor_calls, 0);
}

TEST_F(ListingTest, RenumRewritesTheProgramImageAndEndsContinuation) {
    host.run_program("10 STOP\n20 PRINT 2");
    ASSERT_TRUE(interp().cont_is_possible);
    type("RENUM 100");
    // The stored stop position belongs to the old numbering, so RENUM withdraws CONT just as
    // typing a program line does.
    EXPECT_FALSE(interp().cont_is_possible);
    // The image holds the new numbers: reading it back gives the same program.
    interp().program_ram_dirty = true;
    // The flag set above makes a refresh due, and the true result says that it took place. Without
    // it, the comparison below could pass on the lines still held from RENUM.
    ASSERT_TRUE(interp().refresh_program_lines_from_memory_if_needed());
    EXPECT_EQ(program(), normalized("100 STOP\n110 PRINT 2"));
}

}  // namespace
}  // namespace tolvan
