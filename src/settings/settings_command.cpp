#include "settings/settings_command.h"

#include "dialogs/spoken_list.h"
#include "language/lang.h"
#include "settings/settings_command_host.h"
#include "settings/settings_dialog.h"

namespace tolvan {

SettingsCommand::SettingsCommand(WindowServices& window, std::unique_ptr<SettingsCommandHost> host)
    : window_(window), host_(std::move(host)) {}

SettingsCommand::~SettingsCommand() = default;

void SettingsCommand::on_show_settings() {
    SettingsDialogServices services;
    services.tts_queue = &window_.speech_queue();
    services.tts_interrupt_event = &window_.speech_interrupt();
    services.sound_queue = &window_.sounds();
    services.speak = [this](const std::string& text) { window_.speak(text); };
    services.test_voice = [this](const VoiceSettings& voice, const std::string& text) {
        window_.speech_queue().put(TestVoice{voice, text});
    };
    services.folder_sources = folder_sources_;
    // Destroyed when this returns, without waiting for the closing speech.
    auto* dialog = new SettingsDialog(window_.window(), *window_.settings(), host_->voice_list(), std::move(services));
    // The first announcement finds the dialog gone after an early close.
    announce_title_then(window_.speech_queue(), _("Settings"), dialog,
                        [dialog] { dialog->announce_and_select_first_item(); });
    const int result = dialog->ShowModal();
    const auto mode_after = [this] { host_->announce_current_mode(); };
    if (result == wxID_OK) {
        host_->replace_settings(dialog->get_settings());
        const bool saved = host_->save_settings();
        host_->apply_settings();
        // After a failed save the error box has spoken; the settings hold for
        // this session.
        if (saved) host_->speak_nonblocking_with_done(_("Settings saved."), mode_after);
        else host_->announce_current_mode();
    } else {
        host_->speak_nonblocking_with_done(_("Cancelled"), mode_after);
    }
    dialog->Destroy();
}

}  // namespace tolvan
