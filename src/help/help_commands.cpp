/*
 * Runs the two help commands. The voiced one asks the host first whether it may open, shows the
 * topics dialog modally, then lets the host go on and announce the mode. The other looks up the
 * page for the current language and passes it to the opener, or shows an error when there is none.
 */
#include "help/help_commands.h"

#include "window/window_services.h"
#include "help/help_host.h"
#include "help/help_topics_dialog.h"
#include "help/logic/help_topics.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/program_dir.h"

namespace tolvan {

HelpCommands::HelpCommands(WindowServices& window, std::unique_ptr<HelpHost> host, std::unique_ptr<ShellOpener> opener)
    : window_(window), host_(std::move(host)), opener_(std::move(opener)) {}

// Defined here because the header only declares HelpHost, and unique_ptr needs the whole type to
// delete it.
HelpCommands::~HelpCommands() = default;

void HelpCommands::on_open_help_voiced() {
    if (host_->virtual_screen_active()) {
        host_->play_invalid_key_sound();
        return;
    }
    {
        // The inner block destroys the dialog before the host moves the keyboard back.
        HelpTopicsDialog dialog(window_.window(), window_.speech_queue(), window_.sounds(), window_.speech_interrupt());
        dialog.ShowModal();
    }
    host_->set_startup_done();
    host_->announce_current_mode();
}

void HelpCommands::on_open_help() {
    const std::filesystem::path folder = program_dir();
    const HtmlHelpPage page = html_help_page(folder, get_language());
    if (page.found) {
        // A browser that fails to start is not reported: the command just ends.
        if (opener_) opener_->open_document(folder / page.relative);
        return;
    }
    // The title stays untranslated.
    window_.show_error_dialog(format_message(_("Help file not found: %s"), {MessageArg(page.relative)}), "Help");
}

}  // namespace tolvan
