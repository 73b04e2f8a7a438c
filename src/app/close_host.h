#pragma once
// What the window's close needs of the other subsystems: the run to stop,
// the editor's saved state, and the window made usable again after a
// refused close.
#include <string>

namespace tolvan {

class CloseHost {
public:
    // Owned through the frame's factory (frame_wiring.h).
    virtual ~CloseHost() = default;

    // A run or a typed command drives the interpreter.
    virtual bool interpreter_busy() const = 0;
    // The end of the run asks for the close again.
    virtual void set_close_after_stop() = 0;
    // Stops the interpreter, releases a pause, cuts blocking speech and
    // wakes an INPUT that waits.
    virtual void stop_run() = 0;
    // The editor's whole text and whether it has unsaved changes (GUI thread).
    virtual std::string editor_text() = 0;
    virtual bool editor_dirty() const = 0;
    // The loop takes no line from the hand-off under way.
    virtual void abort_pending_input() = 0;
    // The controls enabled and no key held, as a run leaves them otherwise.
    virtual void make_controls_usable() = 0;
    virtual void reset_to_conversational_mode() = 0;
    // The last steps: sounds, the workers and the window itself.
    virtual void stop_sounds() = 0;
    virtual void stop_workers() = 0;
    virtual void destroy_window() = 0;
};

}  // namespace tolvan
