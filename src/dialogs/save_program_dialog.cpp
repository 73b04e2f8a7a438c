/*
 * Asks for a file name, turns it into a path and ends with wxID_OK once that path is free or its
 * overwriting is confirmed. Enter, the OK button and the spoken field's accept key all lead to
 * on_ok. The dialog has no speech of its own: it looks up the parent's services at each use and
 * stays silent where there are none.
 */
#include "dialogs/save_program_dialog.h"

#include <system_error>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/textctrl.h>

#include "window/accessible_error.h"
#include "window/one_shot_timers.h"
#include "window/yes_no_box.h"
#include "dialogs/dialog_services.h"
#include "dialogs/field_dialog.h"
#include "dialogs/logic/save_name.h"
#include "dialogs/spoken_field.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

namespace {
constexpr int kFirstPromptMs = 100;

// The parent's speech for a box this dialog owns; none without services.
OwnerSpeech parent_speech(wxWindow* parent) {
    SpeechServices* services = speech_services_of(parent);
    if (!services) return {};
    return {&services->dialog_speech_queue(), &services->dialog_interrupt_event()};
}

// Said when the dialog opens and again after a refusal's box.
std::string first_prompt() { return _("Save program. Enter filename and press Enter."); }

// Anything at the path, a dangling link too: writing there would replace
// it or write through the link.
bool something_exists(const std::filesystem::path& path) {
    // symlink_status looks at the link itself instead of following it, so a link whose target is
    // gone still counts as existing. The error_code form reports a failed lookup without throwing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}
}  // namespace

SaveProgramDialog::SaveProgramDialog(wxWindow* parent, std::filesystem::path folder)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(_("Save program")), wxDefaultPosition, wxSize(400, 150)),
      default_folder(std::move(folder)),
      timers_(std::make_unique<OneShotTimers>()) {
    txt_filename = lay_out_field_dialog(*this, _("Filename"), wxEmptyString, wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER);
    // The spoken field keeps its tracked selection in this dialog's sel_from and sel_to, so they
    // must live as long as field_ does.
    field_ = host_spoken_field(txt_filename, sel_from, sel_to, FieldShiftRule::selection, [this] { on_ok(); });
    txt_filename->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { on_ok(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { on_ok(); }, wxID_OK);
    txt_filename->SetFocus();

    clear_word_buffer_of(parent);
    timers_->start(kFirstPromptMs, [this] { initial_announce(); });
}

// Defined here because the header only declares the two owned classes, and unique_ptr needs them
// complete to delete them. The members go before the wxDialog base destroys its child windows, so
// field_ can still unbind from the text control.
SaveProgramDialog::~SaveProgramDialog() = default;

void SaveProgramDialog::initial_announce() {
    if (dialog_gone(*this)) return;
    if (SpeechServices* speech = speech_services_of(GetParent()))
        speech->speak(first_prompt());
}

void SaveProgramDialog::on_ok() {
    const std::optional<std::filesystem::path> path =
        save_path_for(default_folder, txt_filename->GetValue().utf8_string());
    if (!path) {
        refuse_field_entry(*this, *txt_filename, parent_speech(GetParent()), _("Enter filename."), first_prompt());
        return;
    }
    filename = *path;
    // The question is asked only when something is at the path. A refusal keeps the typed name in
    // the field, ready to be changed.
    if (something_exists(*filename) && !confirm_overwrite(*filename)) {
        if (SpeechServices* speech = speech_services_of(GetParent())) speech->speak(_("Cancelled"));
        txt_filename->SetFocus();
        return;
    }
    EndModal(wxID_OK);
}

bool SaveProgramDialog::confirm_overwrite(const std::filesystem::path& path) {
    // The question names the whole path: "demo" typed for the folder "progs" asks about
    // 'progs/demo.bas'.
    const std::string message =
        format_message(_("File '%s' already exists. Do you want to overwrite it?"), {MessageArg(path.string())});
    return ask_yes_no_default_no(
        this, _("Overwrite Confirmation"), message,
        [this](const std::string& text) {
            if (SpeechServices* speech = speech_services_of(GetParent())) speech->speak(text);
        },
        [this] {
            if (SpeechServices* speech = speech_services_of(GetParent())) {
                speech->dialog_interrupt_event().set();
                speech->dialog_speech_queue().put(Interrupt{});
            }
        });
}

}  // namespace tolvan
