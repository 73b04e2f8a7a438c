// The window's settings reach the speech, the sounds and the interpreter
// through the frame.
#include "app/frame_hosts.h"
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "console/program_runs.h"
#include "engine/interpreter.h"
#include "settings/settings_host.h"

namespace tolvan {
namespace {

// Carries the effects of a settings change to the parts of the window that use them: the speech
// hosts, the sound volume and the interpreter's programs folder. Voice settings travel as a
// message on the speech queue, while the others are set directly. The frame must outlive this
// object.
class FrameSettingsHost final : public SettingsHost {
public:
    explicit FrameSettingsHost(MyFrame& frame) : frame_(frame) {}
    std::unique_ptr<SpeechPlatform> make_speech_platform() override { return frame_.make_speech_platform(); }
    void settings_changed() override {
        if (frame_.hosts) frame_.hosts->settings_changed();
    }
    void set_sound_volume(double level) override { frame_.sound_volume_level = level; }
    void programs_folder_changed(const std::filesystem::path& folder) override {
        // With no interpreter there is nothing to update, and the folder is not remembered here
        // for a later one.
        if (TolvanInterpreter* interpreter = frame_.runs().interpreter()) interpreter->programs_folder = folder;
    }
    void apply_voice_settings() override {
        // Needs both the queue and the speech host to exist. The voice settings are read now, when
        // the message is built, not when it is taken from the queue.
        frame_.tts_queue->put(ApplySettings{frame_.hosts->speech->voice_settings()});
    }

private:
    MyFrame& frame_;
};

}  // namespace

std::unique_ptr<SettingsHost> make_settings_host(MyFrame& frame) { return std::make_unique<FrameSettingsHost>(frame); }

}  // namespace tolvan
