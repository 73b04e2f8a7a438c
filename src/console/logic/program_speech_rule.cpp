#include "console/logic/program_speech_rule.h"

namespace tolvan {

ProgramSpeech program_speech_for(const ProgramSpeechState& s) {
    if (s.program_running) {
        if (s.stop_given) return ProgramSpeech::stopping;
        // Held, not lost: the program waits at its next spoken line.
        const bool user_elsewhere = s.review_open || s.box_holds_keyboard;
        if (s.paused || user_elsewhere || s.just_returned) return ProgramSpeech::hold;
        // The modifier cut the line under way as it went down, and nothing
        // it holds is cut: the next line only waits for the chord's letter.
        return s.modifier_held_alone ? ProgramSpeech::wait : ProgramSpeech::speak;
    }
    if (!s.typed_command_running)
        return s.box_holds_keyboard && !s.box_has_spoken ? ProgramSpeech::hold : ProgramSpeech::speak;
    // Holding a typed command holds the loop and every key after it: only
    // the review, a look at the same output, waits for it.
    if (s.box_holds_keyboard || s.editor_holds_keyboard) return ProgramSpeech::drop;
    return s.review_open || s.just_returned ? ProgramSpeech::hold : ProgramSpeech::speak;
}

}  // namespace tolvan
