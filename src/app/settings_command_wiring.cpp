// The Settings command reaches the window's settings, voices, speech and
// mode announcement through the frame.
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "settings/settings_command.h"
#include "settings/settings_command_host.h"
#include "settings/window_settings.h"
#include "speech/front_ends.h"

namespace tolvan {
namespace {

// Lets the Settings command read the voices, replace, save and apply the settings, and speak, all
// by way of the frame. The speech worker and the front ends may be absent, and the calls that need
// them then do nothing or return an empty result. The frame is referenced, not owned, and must
// outlive this object.
class FrameSettingsCommandHost final : public SettingsCommandHost {
public:
    explicit FrameSettingsCommandHost(MyFrame& frame) : f_(frame) {}
    VoiceList voice_list() override { return f_.tts_worker ? f_.tts_worker->voice_list() : VoiceList{}; }
    void replace_settings(Settings settings) override { f_.window_settings().replace_settings(std::move(settings)); }
    bool save_settings() override { return f_.window_settings().save_settings(); }
    void apply_settings() override { f_.window_settings().apply_settings(); }
    void announce_current_mode() override { f_.console().speak_current_mode(); }
    void speak_nonblocking_with_done(const std::string& text, std::function<void()> on_done) override {
        // Without front ends nothing is spoken and on_done is dropped uncalled, so a step that
        // must happen cannot depend on it alone.
        if (f_.front_ends) f_.front_ends->speak_nonblocking_with_done(text, std::move(on_done));
    }

private:
    MyFrame& f_;
};

}  // namespace

// The command takes ownership of the host, while both keep referring to the same frame.
std::unique_ptr<SettingsCommand> make_settings_command(MyFrame& frame) {
    return std::make_unique<SettingsCommand>(frame, std::make_unique<FrameSettingsCommandHost>(frame));
}

}  // namespace tolvan
