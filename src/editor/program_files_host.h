#pragma once
// What loading, saving and the program sync need of the rest of the window:
// the editor and input controls, the window modes, the output screen, the
// interpreter and who drives it. The frame's adapter implements it.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

class wxTextCtrl;

namespace tolvan {

class TolvanInterpreter;

class ProgramFilesHost {
public:
    virtual ~ProgramFilesHost() = default;

    // ---- controls (GUI thread); null before they are built
    virtual wxTextCtrl* editor_control() = 0;
    virtual void focus_input_field() = 0;

    // ---- settings
    virtual std::filesystem::path programs_folder() const = 0;

    // ---- window modes (GUI thread)
    // The user's switches between the modes so far.
    virtual int mode_switches() const = 0;
    virtual bool editor_mode_active() const = 0;
    virtual void reset_to_conversational_mode() = 0;
    virtual void announce_current_mode() = 0;

    // ---- output screen and speech
    virtual void display_output(const std::string& line) = 0;
    virtual void erase_output() = 0;
    virtual bool speak_with_done(const std::string& text, std::function<void()> on_done) = 0;
    // Speech that nothing may cut while a box is up.
    virtual void begin_critical_speech() = 0;
    virtual void end_critical_speech() = 0;

    // ---- the interpreter; null until the window has made it
    virtual TolvanInterpreter* interpreter() = 0;
    // Any thread: a run or typed command is stopped quietly and joined; the
    // lock keeps the interpreter the caller's until it is released.
    virtual std::unique_lock<std::mutex> take_interpreter_for_load() = 0;
    // GUI thread: the interpreter when nothing drives it, else no lock.
    virtual std::unique_lock<std::mutex> try_take_idle_interpreter() = 0;
    // Joins the thread of the latest run before the interpreter is reset.
    virtual void join_interpreter_thread() = 0;

    // True once the window has begun to close: posted calls are no longer served.
    virtual bool window_closing() const = 0;
};

}  // namespace tolvan
