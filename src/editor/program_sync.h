#pragma once
// The program between the editor and the interpreter: the interpreter's
// three editor callbacks (refill, clear, sync), the editor's program loaded
// into the interpreter, and a thread-safe mirror of the editor text that
// each refill or clear updates at once, on the thread that changed the
// program.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "language/token.h"

class wxCommandEvent;

namespace tolvan {

class ProgramFilesHost;
class SavedState;
class WindowServices;

class ProgramSync {
public:
    ProgramSync(WindowServices& window, ProgramFilesHost& host, SavedState& saved);

    // The editor text as last set or typed; any thread.
    std::string editor_text_snapshot() const;
    void set_editor_mirror(std::string text);
    // The interpreter's callbacks (any thread): the editor shows its
    // program; NEW empties both; the interpreter takes the editor's program.
    void update_editor_display();
    void clear_program_display();
    void sync_program_from_editor();
    // Empties the interpreter's breakpoints, watches and single step (any thread).
    void clear_debug_state();
    // The interpreter, just reset, takes the editor's program. One that does
    // not fit into memory leaves it holding none (the failure goes to the
    // caller), and the editor's text is then the program's only copy.
    void load_editor_program(const std::vector<TolvanBasicLine>& lines);
    bool editor_program_not_loaded() const { return editor_program_not_loaded_; }
    // Loop thread: while the interpreter holds none of the editor's program,
    // a typed numbered line edits the editor's text, which is then loaded
    // again. False for any other line, which the interpreter runs.
    bool store_typed_line_in_editor(const std::string& typed);
    // Any thread: the editor's whole text, read on the GUI thread (posted
    // and waited for from other threads; the wait fails once the window
    // closes).
    std::string read_editor_text();
    // Any thread: runs `fn` on the GUI thread after the calls posted before
    // it and returns when it has run; throws once the window closes.
    void call_on_gui_thread_and_wait(const std::function<void()>& fn);
    // The editor's text event (GUI thread).
    void on_editor_text(wxCommandEvent& event);

private:
    WindowServices& window_;
    ProgramFilesHost& host_;
    SavedState& saved_;
    mutable std::mutex editor_mirror_mutex_;
    std::string editor_mirror_;
    std::atomic<bool> editor_program_not_loaded_{false};
};

}  // namespace tolvan
