// The Program menu's LIST, CONT and DIR, typed for the user, and the LOAD
// and SAVE templates left in the input field for a file name.
#include "window/window_services.h"
#include "console/console_host.h"
#include "console/interactive_console.h"
#include "language/lang.h"

namespace tolvan {
namespace {

constexpr long kTemplateCaret = 6;  // between the two quotes of LOAD "" / SAVE ""

}  // namespace

// The command word goes to the conversational loop as if typed and
// confirmed; the loop speaks the phrase before it runs the line.
void InteractiveConsole::hand_over(const std::string& word, const std::string& phrase) {
    host_->simple_append(word + "\n");
    host_->hand_off(word, phrase);
}

// CONT, DIR, LOAD and SAVE do nothing while the review is open, but say so
// with the tone: silence could not be told from a hung program.
bool InteractiveConsole::refused_in_review() {
    if (!host_->virtual_screen_active()) return false;
    play_invalid_key_sound();
    return true;
}

void InteractiveConsole::prepare_template(const std::string& prompt, const char* command) {
    if (refused_in_review() || host_->interpreter_is_running() || active_mode_ != "conversational") return;
    services_.speak(prompt);
    host_->put_input_field_template(std::string(command) + " \"\"", kTemplateCaret);
}

void InteractiveConsole::on_program_list() {
    if (host_->virtual_screen_active()) {
        host_->report_cursor_position();
        return;
    }
    if (host_->editor_has_focus()) {
        host_->report_editor_position();
        return;
    }
    if (host_->interpreter_is_running() || active_mode_ != "conversational") return;
    hand_over("LIST", _("Listing"));
}

void InteractiveConsole::on_program_cont() {
    if (refused_in_review() || host_->interpreter_is_running()) return;
    if (active_mode_ == "editor" && !host_->cont_is_possible()) {
        services_.speak(_("Can't continue."));
        return;
    }
    hand_over("CONT", _("Resuming"));
}

void InteractiveConsole::on_program_dir() {
    if (refused_in_review() || host_->interpreter_is_running() || active_mode_ != "conversational") return;
    hand_over("DIR", _("Disk directory"));
}

void InteractiveConsole::on_load_file_template() { prepare_template(_("Load file? Enter name"), "LOAD"); }

void InteractiveConsole::on_save_file_template() { prepare_template(_("Save? Enter file name"), "SAVE"); }

}  // namespace tolvan
