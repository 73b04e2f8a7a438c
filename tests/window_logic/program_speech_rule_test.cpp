/*
 * Checks, state by state, whether program speech is spoken, held, dropped, made to wait or treated
 * as stopping. Each case builds a ProgramSpeechState, with run or typed marking what is running,
 * and compares the answer of program_speech_for with the expected one. Cases with several flags
 * set fix which flag wins. The states are independent of each other, so the order of the cases
 * does not matter.
 */
#include "console/logic/program_speech_rule.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

// Where the keyboard is decides what becomes of program speech.
TEST(ProgramSpeechRuleTest, FromWhereTheKeyboardIs) {
    struct Case {
        const char* what;
        ProgramSpeechState state;
        ProgramSpeech expected;
    };
    // The state is taken by value, so a case names only the flags that matter to it and this adds
    // the running program. The named flags must follow the order of their declaration in
    // ProgramSpeechState.
    auto run = [](ProgramSpeechState s) {
        s.program_running = true;
        return s;
    };
    auto typed = [](ProgramSpeechState s) {
        s.typed_command_running = true;
        return s;
    };
    // For a run, an order to stop beats every flag it is paired with, and a box beats a modifier
    // held alone. For a typed command, the editor beats just_returned and drops the speech. With
    // nothing running, speech is held only while a box that has not yet spoken has the keyboard;
    // once that box is gone, it is spoken.
    const Case cases[] = {
        {"nothing runs", {}, ProgramSpeech::speak},
        {"a run with the window's keys", run({}), ProgramSpeech::speak},
        {"a run, paused", run({.paused = true}), ProgramSpeech::hold},
        {"a run under a box", run({.box_holds_keyboard = true}), ProgramSpeech::hold},
        {"a run, the output reviewed", run({.review_open = true}), ProgramSpeech::hold},
        {"a run told to stop", run({.stop_given = true}), ProgramSpeech::stopping},
        {"a run told to stop under a box", run({.stop_given = true, .box_holds_keyboard = true}),
         ProgramSpeech::stopping},
        {"a run told to stop while paused", run({.stop_given = true, .paused = true}), ProgramSpeech::stopping},
        {"a typed command, the input field", typed({}), ProgramSpeech::speak},
        {"a typed command, the editor", typed({.editor_holds_keyboard = true}), ProgramSpeech::drop},
        {"a typed command under a box", typed({.box_holds_keyboard = true}), ProgramSpeech::drop},
        {"a run, just back from a box", run({.just_returned = true}), ProgramSpeech::hold},
        {"a run told to stop, just back", run({.stop_given = true, .just_returned = true}),
         ProgramSpeech::stopping},
        {"a run, a modifier held alone", run({.modifier_held_alone = true}), ProgramSpeech::wait},
        {"a run under a box, a modifier held alone", run({.box_holds_keyboard = true, .modifier_held_alone = true}),
         ProgramSpeech::hold},
        {"a run told to stop, a modifier held alone", run({.stop_given = true, .modifier_held_alone = true}),
         ProgramSpeech::stopping},
        {"a typed command, the output reviewed", typed({.review_open = true}), ProgramSpeech::hold},
        {"a typed command, just back", typed({.just_returned = true}), ProgramSpeech::hold},
        {"a typed command, just back in the editor", typed({.editor_holds_keyboard = true, .just_returned = true}),
         ProgramSpeech::drop},
        {"just back without a command", {.just_returned = true}, ProgramSpeech::speak},
        {"the editor without a command", {.editor_holds_keyboard = true}, ProgramSpeech::speak},
        {"a box without a command", {.box_holds_keyboard = true}, ProgramSpeech::speak},
        {"a run's end under a box not yet heard", {.box_holds_keyboard = true, .box_has_spoken = false},
         ProgramSpeech::hold},
        {"a run's end, the box's words not yet said, the box gone", {.box_has_spoken = false}, ProgramSpeech::speak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(program_speech_for(c.state), c.expected);
    }
}

}  // namespace
}  // namespace tolvan
