#pragma once
// Whether what a program run or a typed command says is heard now, from
// where the user has the keyboard. The user's own place speaks first: a
// run waits with its speech while a box, the menus, the virtual screen or
// the pause hold the keyboard, and a moment after the user is back, so that
// the words answering the return come first, and while a modifier is held
// alone, so that the chord's letter comes first; a typed command waits in the
// virtual screen as a run does, and its later lines are only shown once
// the user has gone to the editor or a box. Once nothing runs, what is
// left of a run (its end) waits until a box just opened has said its words.
#include <chrono>

#include "speech/speech_requests.h"

namespace tolvan {

// How long after a return a program waits for the words that answer it.
inline constexpr std::chrono::milliseconds kReturnSettle{300};
// How long a modifier held alone holds a run's next line for the chord's
// letter: a slow hand's letter comes well within it, and a Shift rested on
// costs no more silence than this (a letter after it still costs no line:
// the line it cuts is said again after its echo).
inline constexpr std::chrono::milliseconds kChordWait{1000};

struct ProgramSpeechState {
    bool program_running = false;        // a run of the program (F1, RUN, CONT)
    bool typed_command_running = false;  // a typed line on the loop's thread
    bool stop_given = false;             // the run was told to stop: nothing may hold it
    bool paused = false;                 // Shift+F2
    bool review_open = false;            // the virtual screen
    bool box_holds_keyboard = false;     // a dialog, a message box or the menu bar's menus
    bool editor_holds_keyboard = false;
    bool just_returned = false;          // back from a box, the menus or the review within kReturnSettle
    bool modifier_held_alone = false;    // Shift, Ctrl or Alt down, no other key since, within kChordWait
    bool box_has_spoken = true;          // the box or the menus said their words since they opened
};

ProgramSpeech program_speech_for(const ProgramSpeechState& state);

}  // namespace tolvan
