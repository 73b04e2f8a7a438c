#include "console/logic/program_speech_rule.h"

namespace tolvan {

ProgramSpeech program_speech_for(const ProgramSpeechState& s) {
    const bool user_elsewhere = s.review_open || s.box_holds_keyboard;
    if (s.program_running) {
        if (s.stop_given) return ProgramSpeech::speak;
        // Held, not lost: the program waits at its next spoken line.
        return s.paused || user_elsewhere ? ProgramSpeech::hold : ProgramSpeech::speak;
    }
    // Holding a typed command would hold the loop and every key after it.
    if (s.typed_command_running && (user_elsewhere || s.editor_holds_keyboard)) return ProgramSpeech::drop;
    return ProgramSpeech::speak;
}

}  // namespace tolvan
