// The Program menu's LIST, CONT and DIR, typed for the user, and the LOAD
// and SAVE templates left in the input field for a file name.
#include "app/my_frame.h"
#include "language/lang.h"

namespace tolvan {
namespace {

constexpr long kTemplateCaret = 6;  // between the two quotes of LOAD "" / SAVE ""

// The command word goes to the conversational loop as if typed and
// confirmed; the loop speaks the phrase before it runs the line.
void hand_over(MyFrame& frame, const std::string& word, const std::string& phrase) {
    frame.simple_append(word + "\n");
    frame.input_hand_off.hand_off(word, phrase);
}

void prepare_template(MyFrame& frame, const std::string& prompt, const char* command) {
    if (frame.interpreter_is_running || frame.virtual_screen_active || frame.active_mode != "conversational") return;
    frame.speak(prompt);
    frame.input_field->ChangeValue(wxString(command) + " \"\"");
    // Focus first: GTK's entry puts its caret at the end when it takes the focus.
    frame.input_field->SetFocus();
    frame.input_field->SetInsertionPoint(kTemplateCaret);
}

}  // namespace

void MyFrame::on_program_list(wxCommandEvent& event) {
    if (virtual_screen_active) {
        report_cursor_position();
        return;
    }
    if (wxWindow::FindFocus() == editor) {
        on_report_position(event);
        return;
    }
    if (interpreter_is_running || active_mode != "conversational") return;
    hand_over(*this, "LIST", _("Listing"));
}

void MyFrame::on_program_cont(wxCommandEvent&) {
    if (interpreter_is_running || virtual_screen_active) return;
    if (active_mode == "editor" && !interpreter->cont_is_possible) {
        speak(_("Can't continue."));
        return;
    }
    hand_over(*this, "CONT", _("Resuming"));
}

void MyFrame::on_program_dir(wxCommandEvent&) {
    if (interpreter_is_running || virtual_screen_active || active_mode != "conversational") return;
    hand_over(*this, "DIR", _("Disk directory"));
}

void MyFrame::on_load_file_template(wxCommandEvent&) { prepare_template(*this, _("Load file? Enter name"), "LOAD"); }

void MyFrame::on_save_file_template(wxCommandEvent&) { prepare_template(*this, _("Save? Enter file name"), "SAVE"); }

}  // namespace tolvan
