// The window's close reaches the runs, the editor's saved state, the input
// and the workers through the frame.
#include <wx/textctrl.h>

#include "app/close_host.h"
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "engine/interpreter.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "editor/saved_state.h"

namespace tolvan {
namespace {

// Carries out the steps of closing the window on the runs, the input line, the keyboard, the mixer
// and the frame itself. It decides nothing: the caller picks the order, and stop_run merely asks a
// run to end and wakes what it may be waiting on.
class FrameCloseHost final : public CloseHost {
public:
    explicit FrameCloseHost(MyFrame& frame) : frame_(frame) {}
    bool interpreter_busy() const override { return frame_.runs().interpreter_busy(); }
    void set_close_after_stop() override { frame_.runs().close_after_stop() = true; }
    void stop_run() override {
        try {
            // An exception from stop is swallowed so that the wake-ups below still happen; without
            // them a paused run would go on waiting.
            if (TolvanInterpreter* interpreter = frame_.runs().interpreter()) interpreter->stop();
        } catch (const std::exception&) {
        }
        // A set event means not paused. It is set after the stop request, so a paused run finds
        // that request when it wakes.
        frame_.runs().pause_event().set();
        if (frame_.tts_interrupt_event) frame_.tts_interrupt_event->set();
        // The input is woken just when an INPUT is marked as active.
        if (frame_.input_line().inline_input_active()) frame_.input_line().hand_off().wake_input();
    }
    std::string editor_text() override {
        // Before the editor exists its text counts as empty.
        return frame_.editor ? frame_.editor->GetValue().utf8_string() : std::string();
    }
    bool editor_dirty() const override { return frame_.saved_state().editor_dirty(); }
    void abort_pending_input() override { frame_.input_line().hand_off().abort_pending(); }
    void make_controls_usable() override {
        frame_.input_field->Enable();
        frame_.editor->Enable();
        frame_.output_text->Enable();
        frame_.keyboard().release_held_keys();
    }
    void reset_to_conversational_mode() override { frame_.console().reset_to_conversational_mode(); }
    void stop_sounds() override {
        if (frame_.mixer) frame_.mixer->stop_all();
    }
    void stop_workers() override { frame_.stop_workers(); }
    // wxWidgets puts off deleting a top-level window until pending events are handled, so the
    // frame is still valid when this returns.
    void destroy_window() override { frame_.Destroy(); }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<CloseHost> make_close_host(MyFrame& frame) { return std::make_unique<FrameCloseHost>(frame); }

}  // namespace tolvan
