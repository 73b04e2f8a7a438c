// The start boxes reach the speech worker, the settings and the window
// modes through the frame.
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "app/start_boxes_host.h"
#include "settings/window_settings.h"

namespace tolvan {
namespace {

// Serves the boxes shown at the start: it supplies their Ctrl probe, brackets their speech on the
// speech worker, and stores, saves and applies the settings an answer changes. Everything is
// forwarded through a frame reference that must stay valid for this object's lifetime.
class FrameStartBoxesHost final : public StartBoxesHost {
public:
    explicit FrameStartBoxesHost(MyFrame& frame) : frame_(frame) {}
    std::unique_ptr<CtrlKeyProbe> make_ctrl_key_probe() override { return frame_.make_box_ctrl_key_probe(); }
    // Needs an existing speech worker. Each begin is to be matched by the end call below, which
    // closes the critical stretch on the same worker.
    void begin_critical_speech() override { frame_.tts_worker->tts_begin_critical(); }
    void end_critical_speech() override { frame_.tts_worker->tts_end_critical(); }
    void replace_settings(Settings settings) override { frame_.window_settings().replace_settings(std::move(settings)); }
    // The interface returns nothing here, so the box does not learn whether the save succeeded.
    void save_settings() override { frame_.window_settings().save_settings(); }
    void apply_settings() override { frame_.window_settings().apply_settings(); }
    void reset_to_conversational_mode() override { frame_.console().reset_to_conversational_mode(); }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<StartBoxesHost> make_start_boxes_host(MyFrame& frame) {
    return std::make_unique<FrameStartBoxesHost>(frame);
}

}  // namespace tolvan
