// The Help menu's commands reach the virtual screen, the start boxes and
// the mode announcement through the frame.
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "app/start_boxes_controller.h"
#include "console/interactive_console.h"
#include "console/virtual_screen.h"
#include "help/help_commands.h"
#include "help/help_host.h"
#include "help/system_shell_opener.h"

namespace tolvan {
namespace {

class FrameHelpHost final : public HelpHost {
public:
    explicit FrameHelpHost(MyFrame& frame) : f_(frame) {}
    bool virtual_screen_active() const override { return f_.virtual_screen().active(); }
    void play_invalid_key_sound() override { f_.console().play_invalid_key_sound(); }
    void set_startup_done() override { f_.start_boxes().set_startup_done(); }
    void announce_current_mode() override { f_.console().announce_current_mode(); }

private:
    MyFrame& f_;
};

}  // namespace

std::unique_ptr<HelpCommands> make_help_commands(MyFrame& frame) {
    return std::make_unique<HelpCommands>(frame, std::make_unique<FrameHelpHost>(frame), make_system_shell_opener());
}

}  // namespace tolvan
