#pragma once
// What opening a downloaded catalog program needs of the rest of the
// window: the interpreter, the editor and its saved state, the output area,
// the modes and runs. The frame's wiring implements it.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "language/token.h"

namespace tolvan {

class CatalogDownloadHost {
public:
    virtual ~CatalogDownloadHost() = default;

    // ---- the interpreter (any thread)
    // A run or typed command is stopped quietly and joined; the lock keeps
    // the interpreter the caller's until it is released.
    virtual std::unique_lock<std::mutex> take_interpreter_for_load() = 0;
    // Reset, debugger state cleared, then holding `lines` (a program too
    // large for the memory throws).
    virtual void load_parsed_bas_into_interpreter(const std::vector<TolvanBasicLine>& lines) = 0;
    virtual void clear_debug_state() = 0;

    // ---- the editor and its saved state (GUI thread)
    virtual void set_editor_text(const std::string& text) = 0;
    virtual void forget_program_filename() = 0;
    virtual void mark_editor_saved_state() = 0;
    virtual void set_interpreter_last_loaded_text(const std::string& text) = 0;

    // ---- screen, modes and runs
    // Any thread; the clearing itself is posted.
    virtual void erase_output() = 0;
    // A line on the screen, not spoken (GUI thread).
    virtual void show_output_line(const std::string& line) = 0;
    virtual void reset_to_conversational_mode(bool speak_mode) = 0;
    // Posts the run of the program in the editor, as F1 runs it.
    virtual void trigger_run_from_thread() = 0;
    // The announcement as a blocking request at the neutral pitch; `on_done`
    // is posted once it has been spoken or cut off.
    virtual void speak_nonblocking_with_done(const std::string& text, std::function<void()> on_done) = 0;

    // True once the window has begun to close.
    virtual bool window_closing() const = 0;
};

}  // namespace tolvan
