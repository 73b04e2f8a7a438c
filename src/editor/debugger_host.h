#pragma once
// What the Debug menu's commands need of the other parts of
// the window: the interpreter, the runs and the window modes. The window
// implements it.
#include <cstdint>

namespace tolvan {

class TolvanInterpreter;

class DebuggerHost {
public:
    virtual ~DebuggerHost() = default;

    // The interpreter whose breakpoints and stop the commands read and set.
    virtual TolvanInterpreter& interpreter() = 0;
    // While the virtual screen is reviewed, the commands are refused.
    virtual bool virtual_screen_active() const = 0;
    // A run or a typed command drives the interpreter.
    virtual bool interpreter_busy() const = 0;
    virtual void play_invalid_key_sound() = 0;

    // ---- single step (GUI thread)
    // Continues a stopped program one line, else runs its first; the run's
    // end returns to the current mode.
    virtual void step_line() = 0;

    // ---- the editor (GUI thread)
    virtual bool editor_mode_active() const = 0;
    virtual void switch_to_editor_mode() = 0;
    virtual void announce_editor_current_line() = 0;

    // ---- after a list closed without a choice (GUI thread)
    virtual void focus_input_field() = 0;
    // "Interactive mode" or "Editor mode".
    virtual void announce_current_mode() = 0;
};

}  // namespace tolvan
