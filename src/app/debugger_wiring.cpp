// The debugger's host over the frame.
#include <wx/event.h>
#include <wx/textctrl.h>

#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/program_runs.h"
#include "console/interactive_console.h"
#include "engine/interpreter.h"
#include "console/virtual_screen.h"
#include "editor/debugger.h"
#include "editor/editor_commands.h"

namespace tolvan {
namespace {

// Lets the debugger drive the window: it steps the program through the runs, asks the console for
// the mode and changes it, and has the editor commands speak the current line. The debugger works
// on the same interpreter as the runs, so breakpoints and state are shared with them. The adapter
// holds a reference to the frame, which must outlive it.
class FrameDebuggerHost final : public DebuggerHost {
public:
    explicit FrameDebuggerHost(MyFrame& frame) : frame_(frame) {}

    // Returns a reference, so the runs must already have an interpreter when the debugger asks.
    TolvanInterpreter& interpreter() override { return *frame_.runs().interpreter(); }
    bool virtual_screen_active() const override { return frame_.virtual_screen().active(); }
    bool interpreter_busy() const override { return frame_.runs().interpreter_busy(); }
    void play_invalid_key_sound() override { frame_.console().play_invalid_key_sound(); }
    void step_line() override { frame_.runs().step_line(); }
    // The mode is compared by its text; the word has to match the one switch_to_editor_mode
    // passes, or the debugger would not recognise the mode it has just set.
    bool editor_mode_active() const override { return frame_.console().active_mode() == "editor"; }
    void switch_to_editor_mode() override { frame_.console().on_set_active_mode("editor"); }
    void announce_editor_current_line() override { frame_.editor_commands().announce_editor_current_line(); }
    void focus_input_field() override { frame_.input_field->SetFocus(); }
    void announce_current_mode() override { frame_.console().speak_current_mode(); }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame) { return std::make_unique<FrameDebuggerHost>(frame); }

}  // namespace tolvan
