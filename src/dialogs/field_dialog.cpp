/*
 * Builds the parts that field dialogs share and keeps no state of its own. A dialog first lays out
 * its controls, then hosts the spoken field on the text control it gets back, and calls the
 * refusal when an entry is turned down. The parent's services are looked up at each call, so a
 * parent that lacks them makes that step do nothing.
 */
#include "dialogs/field_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/dialog_services.h"
#include "language/lang.h"

namespace tolvan {

wxTextCtrl* lay_out_field_dialog(wxDialog& dialog, const std::string& label, const wxString& value,
                                 long field_style) {
    auto* panel = new wxPanel(&dialog);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(label + ":")), 0, wxALL, 5);
    auto* field = new wxTextCtrl(panel, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, field_style);
    sizer->Add(field, 0, wxALL | wxEXPAND, 5);
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(panel, wxID_OK);
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(panel, wxID_CANCEL, wxString::FromUTF8(_("Cancel"))));
    // Realize() puts the buttons in the platform's order, so it has to come after the last
    // AddButton().
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);
    panel->SetSizer(sizer);
    return field;
}

// The host keeps the addresses of `sel_from` and `sel_to`, so both must outlive the returned
// object.
std::unique_ptr<SpokenField> host_spoken_field(wxTextCtrl* field, long& sel_from, long& sel_to, FieldShiftRule rule,
                                               std::function<void()> on_ok) {
    SpokenFieldHost host;
    host.field = field;
    host.sel_from = &sel_from;
    host.sel_to = &sel_to;
    host.on_ok = [on_ok = std::move(on_ok)](wxKeyEvent&) { on_ok(); };
    host.shift_rule = rule;
    return std::make_unique<SpokenField>(std::move(host));
}

void refuse_field_entry(wxDialog& dialog, wxTextCtrl& field, const OwnerSpeech& speech, const std::string& message,
                        const std::string& prompt) {
    // The box has put its stop on the queue the prompt goes to: the prompt
    // follows the cut error, and no stop of the box comes after it.
    show_accessible_error(&dialog, speech, message, _("Error"));
    field.SetFocus();
    if (SpeechServices* services = speech_services_of(dialog.GetParent())) services->speak(prompt);
}

void clear_word_buffer_of(wxWindow* parent) {
    if (KeyboardServices* keyboard = keyboard_services_of(parent)) keyboard->dialog_word_buffer().clear();
}

bool dialog_gone(wxDialog& dialog) {
    // The first test covers a destructor already running, the second a Destroy() still waiting for
    // idle time; `wxTheApp` is null when no application object exists.
    return dialog.IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(&dialog));
}

}  // namespace tolvan
