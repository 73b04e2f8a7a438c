// The debugger's host over the frame.
#include <wx/event.h>

#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "editor/debugger.h"
#include "editor/editor_commands.h"

namespace tolvan {
namespace {

class FrameDebuggerHost final : public DebuggerHost {
public:
    explicit FrameDebuggerHost(MyFrame& frame) : frame_(frame) {}

    TolvanInterpreter& interpreter() override { return *frame_.interpreter; }
    bool virtual_screen_active() const override { return frame_.virtual_screen_active; }
    bool interpreter_busy() const override { return frame_.interpreter_busy(); }
    void play_invalid_key_sound() override { frame_.play_invalid_key_sound(); }
    void remember_mode_before_run() override { frame_.mode_before_run = frame_.active_mode; }
    void continue_program() override { frame_.continue_program(); }
    void run_program_in_step_mode() override {
        frame_.start_in_step_mode = true;
        frame_.run_program();
    }
    bool editor_mode_active() const override { return frame_.active_mode == "editor"; }
    void switch_to_editor_mode() override { frame_.on_set_active_mode("editor"); }
    void announce_editor_current_line() override { frame_.editor_commands().announce_editor_current_line(); }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame) { return std::make_unique<FrameDebuggerHost>(frame); }

}  // namespace tolvan
