// The pages of the settings dialog. Creation order is the Tab order and the
// order in which Enter on the category list looks for a page's first
// control.
#include <chrono>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "language/lang.h"
#include "platform/printer_source.h"
#include "settings/logic/settings_profiles.h"
#include "settings/settings_dialog.h"
#include "window/wx_text.h"

namespace tolvan {
namespace {

// How long the dialog waits for the printers before it opens without them.
constexpr std::chrono::milliseconds kPrinterWait{1500};

// Read-only, so that it takes the focus and speaks as one control.
wxOwnerDrawnComboBox* make_choice(wxWindow* parent, const std::vector<std::string>& entries, bool translate) {
    // Items keep the order of `entries`, so a selection index is also an index into the caller's
    // vector. With `translate` false the entries are shown unchanged, as for voice and printer
    // names.
    wxArrayString items;
    for (const auto& entry : entries) items.Add(wx_text(translate ? _(entry) : entry));
    return new wxOwnerDrawnComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, items,
                                    wxCB_READONLY);
}

// Translates the text itself, so callers pass the untranslated string. A caption is not registered
// for speech, so a choice or text field under one gives its label to register_a11y as well.
wxStaticText* caption(wxWindow* parent, const char* text) {
    return new wxStaticText(parent, wxID_ANY, wx_text(_(text)));
}

// A titled box holding one slider; the slider is spoken by the box's title.
wxSlider* boxed_slider(wxWindow* page, wxSizer* column, const char* title, int value, int highest) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, wx_text(_(title)));
    // The slider must be a child of the static box, not of the page: get_label_for reads the title
    // from the slider's parent and returns an empty label when that parent is no wxStaticBox.
    auto* slider = new wxSlider(box->GetStaticBox(), wxID_ANY, value, 0, highest);
    box->Add(slider, 1, wxEXPAND | wxALL, 5);
    column->Add(box, 0, wxEXPAND | wxALL, 5);
    return slider;
}

}  // namespace

// Appends its page to the book without putting stored settings into the controls.
// on_category_selected uses the row in the category list as the page number, so the create
// functions have to run in the order of the categories.
void SettingsDialog::create_general_panel() {
    auto* page = new wxPanel(book);
    auto* column = new wxBoxSizer(wxVERTICAL);
    cb_check_updates_on_start = new wxCheckBox(page, wxID_ANY, wx_text(_("Check updates after startup")));
    // A check box carries its own text, which get_label_for reads, so no label is passed. A choice
    // has none: without the second argument its focus would speak the value alone.
    register_a11y(cb_check_updates_on_start);
    column->Add(cb_check_updates_on_start, 0, wxALL, 5);
    column->Add(caption(page, "Application language"), 0, wxLEFT | wxTOP, 5);
    choice_language = make_choice(page, LANGUAGE_LABELS, false);
    register_a11y(choice_language, _("Application language"));
    column->Add(choice_language, 0, wxEXPAND | wxALL, 5);
    column->Add(caption(page, "Startup action"), 0, wxLEFT | wxTOP, 5);
    choice_startup = make_choice(page, STARTUP_LABELS, true);
    register_a11y(choice_startup, _("Startup action"));
    column->Add(choice_startup, 0, wxEXPAND | wxALL, 5);
    column->Add(caption(page, "Update channel"), 0, wxLEFT | wxTOP, 5);
    choice_update_channel = make_choice(page, UPDATE_CHANNEL_LABELS, true);
    register_a11y(choice_update_channel, _("Update channel"));
    column->Add(choice_update_channel, 0, wxEXPAND | wxALL, 5);
    cb_collect_analytics = new wxCheckBox(page, wxID_ANY, wx_text(_("Collect anonymous usage statistics")));
    register_a11y(cb_collect_analytics);
    column->Add(cb_collect_analytics, 0, wxALL, 5);
    page->SetSizer(column);
    book->AddPage(page, wx_text(_("General")));
}

// on_test_voice reads the voice choice and the three sliders directly, so the test uses what the
// page shows, saved or not. lists_.voices has to be filled before this runs, because the choice
// takes its entries from it here.
void SettingsDialog::create_voice_panel() {
    auto* page = new wxPanel(book);
    auto* column = new wxBoxSizer(wxVERTICAL);
    cb_voice_enabled = new wxCheckBox(page, wxID_ANY, wx_text(_("Enable TTS")));
    register_a11y(cb_voice_enabled);
    column->Add(cb_voice_enabled, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(caption(page, "Voice:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // Voice names are shown as the system gives them.
    choice_voices = make_choice(page, lists_.voices, false);
    register_a11y(choice_voices, _("Voice"));
    row->Add(choice_voices, 1, wxEXPAND);
    column->Add(row, 0, wxEXPAND | wxALL, 5);
    // Pitch and rate run from 0 to 20 and start in the middle, at 10, as in default_settings.
    // describe_control knows these two sliders by pointer and passes true for them to
    // spoken_slider_value, false for the volumes.
    slider_pitch = boxed_slider(page, column, "Voice pitch", 10, 20);
    register_a11y(slider_pitch);
    slider_rate = boxed_slider(page, column, "Voice rate", 10, 20);
    register_a11y(slider_rate);
    slider_voice_volume = boxed_slider(page, column, "Voice volume", 100, 100);
    register_a11y(slider_voice_volume);
    btn_test_voice = new wxButton(page, wxID_ANY, wx_text(_("Voice test")));
    register_a11y(btn_test_voice);
    btn_test_voice->Bind(wxEVT_BUTTON, &SettingsDialog::on_test_voice, this);
    column->Add(btn_test_voice, 0, wxALIGN_RIGHT | wxALL, 10);
    page->SetSizer(column);
    book->AddPage(page, wx_text(_("Voice")));
}

void SettingsDialog::create_sounds_panel() {
    auto* page = new wxPanel(book);
    auto* column = new wxBoxSizer(wxVERTICAL);
    cb_sounds_enabled = new wxCheckBox(page, wxID_ANY, wx_text(_("Enable sounds")));
    register_a11y(cb_sounds_enabled);
    column->Add(cb_sounds_enabled, 0, wxALL, 5);
    // Starts at 100, which is also the default of sound_volume. apply_settings divides that
    // setting by 100, so 100 becomes a level of 1.0 and 40 would become 0.4.
    slider_sound_volume = boxed_slider(page, column, "Sounds volume", 100, 100);
    register_a11y(slider_sound_volume);
    page->SetSizer(column);
    book->AddPage(page, wx_text(_("Sounds")));
}

void SettingsDialog::create_storage_panel() {
    auto* page = new wxPanel(book);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption(page, "Folder with saved programs"), 0, wxLEFT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    txt_programs_folder = new wxTextCtrl(page, wxID_ANY);
    register_a11y(txt_programs_folder, _("Folder with saved programs"));
    // This handler gets a key before the field acts on it and skips the keys it does not handle.
    // Changes to the text are spoken by the handler that register_a11y binds; on_select_folder
    // avoids that one by writing with ChangeValue.
    txt_programs_folder->Bind(wxEVT_KEY_DOWN, &SettingsDialog::on_plain_text_key_down, this);
    row->Add(txt_programs_folder, 1, wxEXPAND | wxRIGHT, 5);
    btn_select_folder = new wxButton(page, wxID_ANY, wx_text(_("Select folder...")));
    register_a11y(btn_select_folder);
    row->Add(btn_select_folder, 0);
    column->Add(row, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    book->AddPage(page, wx_text(_("Storage")));
    btn_select_folder->Bind(wxEVT_BUTTON, &SettingsDialog::on_select_folder, this);
}

void SettingsDialog::create_printing_panel() {
    auto* page = new wxPanel(book);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption(page, "Printer:"), 0, wxLEFT | wxTOP, 5);
    // A print server that does not answer must not hold the dialog back.
    const std::optional<PrinterList> printers = read_printers_within(kPrinterWait);
    // Without an answer lists_ keeps what it held and the choice is still built from it. An answer
    // with no printers is a different case: the names are empty, but printers_unavailable_ is
    // false and no notice is added.
    if (printers) {
        lists_.printer_names = printers->names;
        lists_.default_printer_name = printers->default_name;
    }
    // describe_control checks this flag for the printer choice and speaks the notice in place of
    // the selected entry. The caption added below shows the same notice on screen.
    printers_unavailable_ = !printers;
    choice_printer = make_choice(page, printer_entries(lists_.printer_names, lists_.default_printer_name), false);
    register_a11y(choice_printer, _("Printer"));
    column->Add(choice_printer, 0, wxEXPAND | wxALL, 5);
    if (printers_unavailable_) column->Add(caption(page, "The printer list is not available."), 0, wxALL, 5);
    page->SetSizer(column);
    book->AddPage(page, wx_text(_("Printing")));
}

void SettingsDialog::create_program_start_panel() {
    auto* page = new wxPanel(book);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, wx_text(_("Program start")));
    wxWindow* inside = box->GetStaticBox();
    // Takes text that is already translated, unlike `caption`. The order of the calls matters: the
    // choice is created between the third and the fourth check box and keeps that place on screen
    // and for Tab.
    const auto check = [&](const std::string& text) {
        auto* cb = new wxCheckBox(inside, wxID_ANY, wx_text(text));
        register_a11y(cb);
        box->Add(cb, 0, wxALL, 5);
        return cb;
    };
    cb_run_after_open_from_catalog = check(_("Run program after opening from catalog"));
    cb_suppress_load_errors_after_loading = check(_("Suppress error messages after loading program from catalog"));
    cb_announce_running_on_start = check(_("Announce \"Running\" when starting a program"));
    box->Add(new wxStaticText(inside, wxID_ANY, wx_text(_("After program ends:"))), 0, wxLEFT | wxTOP, 5);
    choice_after_run = make_choice(inside, AFTER_RUN_LABELS, true);
    // Gives the choice a value to speak from the start. Neither this call nor SetValue on the last
    // check box sends an event, so on_any_changed stays silent while the page is built.
    choice_after_run->SetSelection(0);
    register_a11y(choice_after_run, _("After program ends"));
    box->Add(choice_after_run, 0, wxALL, 5);
    cb_set_conversational_after_run = check(_("Switch to Conversational mode when program ends or is interrupted"));
    cb_set_conversational_after_run->SetValue(true);
    column->Add(box, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    book->AddPage(page, wx_text(_("Program start")));
}

void SettingsDialog::create_profile_panel() {
    auto* page = new wxPanel(book);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption(page, "&Profiles:"), 0, wxLEFT | wxTOP, 5);
    wxArrayString labels;
    // Row n is entry n of PROFILE_LABELS, and on_activate_profile uses the row as an index into
    // both PROFILE_KEYS and PROFILE_LABELS. Sorting the list box or reordering one table alone
    // would activate a different profile from the one shown.
    for (const auto& label : PROFILE_LABELS) labels.Add(wx_text(_(label)));
    list_profiles = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, labels, wxLB_SINGLE);
    // With no row selected, GetSelection gives -1 and on_activate_profile returns without a
    // message. Starting on row 0 lets the button work at once.
    list_profiles->SetSelection(0);
    register_a11y(list_profiles, _("Profiles"));
    // register_a11y binds only the focus event for a list box, so moving through the rows is
    // spoken by this handler. The form changes only when the button is pressed.
    list_profiles->Bind(wxEVT_LISTBOX, &SettingsDialog::on_profiles_selection_changed, this);
    column->Add(list_profiles, 1, wxEXPAND | wxALL, 5);
    btn_activate_profile = new wxButton(page, wxID_ANY, wx_text(_("Activate selected profile")));
    register_a11y(btn_activate_profile);
    btn_activate_profile->Bind(wxEVT_BUTTON, &SettingsDialog::on_activate_profile, this);
    column->Add(btn_activate_profile, 0, wxALL, 5);
    page->SetSizer(column);
    book->AddPage(page, wx_text(_("Profile")));
}

}  // namespace tolvan
