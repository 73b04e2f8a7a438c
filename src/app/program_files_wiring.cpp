// The program files' host over the frame: each call goes to the control,
// the mode, the screen or the runs that answers it.
#include <thread>

#include <wx/textctrl.h>

#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/output_area.h"
#include "console/program_runs.h"
#include "editor/program_files_host.h"
#include "settings/window_settings.h"

namespace tolvan {
namespace {

// Adapts the program files' host interface to the window frame: each call is passed on to
// whichever part of the frame holds the answer, and results come straight back. It keeps no state
// beyond a reference to the frame, so the frame must outlive it. Most calls are plain forwards;
// taking an idle interpreter also combines the run state with the driver mutex, and the lock it
// returns is how the caller keeps the interpreter for itself.
class ProgramFilesWiring final : public ProgramFilesHost {
public:
    explicit ProgramFilesWiring(MyFrame& frame) : f_(frame) {}

    wxTextCtrl* editor_control() override { return f_.editor; }
    void focus_input_field() override { f_.input_field->SetFocus(); }
    std::filesystem::path programs_folder() const override { return f_.window_settings().programs_folder(); }
    int mode_switches() const override { return f_.console().mode_switches(); }
    bool editor_mode_active() const override { return f_.console().active_mode() == "editor"; }
    void reset_to_conversational_mode() override { f_.console().reset_to_conversational_mode(); }
    void announce_current_mode() override { f_.console().speak_current_mode(); }
    void display_output(const std::string& line) override { f_.output_area().display_output(line); }
    void erase_output() override { f_.output_area().erase_output(); }
    bool speak_with_done(const std::string& text, std::function<void()> on_done) override {
        return f_.speak_with_done(text, std::move(on_done));
    }
    void begin_critical_speech() override { f_.tts_worker->tts_begin_critical(); }
    void end_critical_speech() override { f_.tts_worker->tts_end_critical(); }
    TolvanInterpreter* interpreter() override { return f_.runs().interpreter(); }
    std::unique_lock<std::mutex> take_interpreter_for_load() override { return f_.runs().take_interpreter_for_load(); }
    // Never waits for the driver mutex: the caller gets either a lock that owns it or an empty
    // one, and must test which before touching the interpreter. The mutex stays held for as long
    // as the returned lock lives.
    std::unique_lock<std::mutex> try_take_idle_interpreter() override {
        std::unique_lock driver(f_.runs().driver_mutex(), std::defer_lock);
        // The typed-command test comes last, with the mutex already held. If it is true, leaving
        // the function destroys the local lock and so frees the mutex again.
        if (f_.runs().interpreter_busy() || !driver.try_lock() || f_.runs().typed_command_running()) return {};
        return driver;
    }
    void join_interpreter_thread() override { f_.runs().join_run_thread(); }
    bool window_closing() const override { return f_.is_closing(); }

private:
    MyFrame& f_;
};

}  // namespace

std::unique_ptr<ProgramFilesHost> make_program_files_host(MyFrame& frame) {
    return std::make_unique<ProgramFilesWiring>(frame);
}

}  // namespace tolvan
