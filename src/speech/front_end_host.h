#pragma once
// What the speaking front-ends need of the main window, so that they run and
// are tested without the GUI toolkit. Every call may come from any thread
// unless it says otherwise.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tolvan {

class FrontEndHost {
public:
    virtual ~FrontEndHost() = default;

    // Runs `fn` on the GUI thread soon, after the calls posted before it.
    // Throws when it cannot be posted.
    virtual void post(std::function<void()> fn) = 0;
    // Appends a message to the output area, on a row of its own after a
    // waiting prompt. Called on the GUI thread only (the front-ends post it).
    virtual void append_message(const std::string& text) = 0;
    // Lets the GUI toolkit handle pending events when the caller is the GUI
    // thread; does nothing on any other thread.
    virtual void process_pending_gui_events() = 0;

    // The interpreter's current pitch period, or nothing while the window
    // has no interpreter.
    virtual std::optional<std::int64_t> interpreter_pitch_period() const = 0;
    // Writes the interpreter's pitch period; does nothing without one.
    virtual void set_interpreter_pitch_period(std::int64_t pitch_period) = 0;
    // The settings pitch the speech worker works with (0..20), nothing
    // until it has applied settings.
    virtual std::optional<double> settings_pitch() const = 0;
};

}  // namespace tolvan
