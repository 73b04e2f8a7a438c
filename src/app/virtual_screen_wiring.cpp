// The virtual screen's side of the window: the screen text, memory, the
// input and run it holds, the controls it gives the keys back to.
#include <wx/textctrl.h>

#include "app/frame_wiring.h"
#include "app/main_menu.h"
#include "app/my_frame.h"
#include "language/memory_map.h"
#include "console/interactive_console.h"
#include "console/output_area.h"
#include "console/program_runs.h"
#include "console/virtual_screen_host.h"
#include "input/input_line.h"

namespace tolvan {
namespace {

// Gives the virtual screen access to the output text, memory, menu keys and text controls, and
// lets it suspend an input or a running program while it is in use. Suspending and holding report
// whether there was anything to stop, and the caller needs that answer to decide whether to resume
// afterwards. The frame is only referenced and must outlive this object.
class VirtualScreenWiring final : public VirtualScreenHost {
public:
    explicit VirtualScreenWiring(MyFrame& frame) : frame_(frame) {}
    std::string output_screen_text() const override { return frame_.output_area().output_screen_text(); }
    std::int64_t peek(int address) const override {
        MemoryMap* memory = frame_.runs().memory_map();
        // Without a memory map each address reads as 0, which a caller cannot tell from a stored
        // 0.
        return memory ? memory->peek(address) : 0;
    }
    PronunciationMapPtr pronunciation_map() const override { return frame_.pronunciation_map(); }
    // Clears the flag and returns its old value in one atomic step. If an input was active, the
    // result is true and resume_inline_input should follow later; after false, resuming would mark
    // an input active that never was.
    bool suspend_inline_input() override { return frame_.input_line().inline_input_active().exchange(false); }
    void resume_inline_input() override { frame_.input_line().inline_input_active() = true; }
    bool hold_running_program() override {
        if (!frame_.runs().interpreter_is_running()) return false;
        // A cleared event means held and a set one means free to run. With no program running the
        // event is left alone and false is returned, so there is nothing to release.
        frame_.runs().pause_event().clear();
        return true;
    }
    void release_program() override { frame_.runs().pause_event().set(); }
    void make_output_read_only() override {
        // The control is changed only if it is still editable, so repeated calls have no further
        // effect.
        if (frame_.output_text && frame_.output_text->IsEditable()) frame_.output_text->SetEditable(false);
    }
    void put_output_caret_at_end() override { frame_.output_text->SetInsertionPointEnd(); }
    void focus_input_field_if_enabled() override {
        // A disabled field is left without the focus, for instance while the runs have switched
        // the controls off.
        if (frame_.input_field->IsEnabled()) frame_.input_field->SetFocus();
    }
    void play_invalid_key_sound() override { frame_.console().play_invalid_key_sound(); }
    bool handle_menu_keys(wxKeyEvent& event) override { return frame_.menu().handle_menu_keys(event); }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<VirtualScreenHost> make_virtual_screen_host(MyFrame& frame) {
    return std::make_unique<VirtualScreenWiring>(frame);
}

}  // namespace tolvan
