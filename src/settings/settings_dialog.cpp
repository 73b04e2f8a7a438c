// The settings dialog's frame: the category list, the page book, the
// information bar and the buttons; the controls loaded from the copy of the
// settings and written back on OK, with the notice of a changed language.
#include "settings/settings_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "window/bring_to_front.h"
#include "window/one_shot_timers.h"
#include "language/lang.h"
#include "platform/printer_source.h"
#include "window/wx_text.h"

namespace tolvan {
namespace {

constexpr double kNoticeWaitSeconds = 1.5;
// Longer than GTK's delay of a button's click after its activation.
constexpr int kEnterPressMs = 1000;

void select_entry(wxOwnerDrawnComboBox* choice, int index) {
    if (index >= 0 && static_cast<unsigned>(index) < choice->GetCount()) choice->SetSelection(index);
    else choice->SetSelection(wxNOT_FOUND);
}

}  // namespace

SettingsDialog::SettingsDialog(wxWindow* parent, const Settings& settings, VoiceList voices,
                               SettingsDialogServices services)
    : wxDialog(parent, wxID_ANY, wx_text(_("Settings")), wxDefaultPosition, wxSize(600, 400)),
      settings_(settings),
      services_(std::move(services)),
      toast_timers_(std::make_unique<OneShotTimers>()) {
    lists_.voices = std::move(voices.available_voices);
    lists_.voice_ids = std::move(voices.available_voice_ids);

    auto* panel = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    auto* categories = new wxBoxSizer(wxVERTICAL);
    categories->Add(new wxStaticText(panel, wxID_ANY, wx_text(_("&Categories:"))), 0, wxBOTTOM, 5);
    wxArrayString names;
    for (const char* name : {"General", "Voice", "Sounds", "Storage", "Printing", "Program start", "Profile"})
        names.Add(wx_text(_(name)));
    category_list = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, names, wxLB_SINGLE);
    register_a11y(category_list, _("Categories"));
    categories->Add(category_list, 1, wxEXPAND);
    content->Add(categories, 0, wxEXPAND | wxALL, 10);

    book = new wxSimplebook(panel);
    create_general_panel();
    create_voice_panel();
    create_sounds_panel();
    create_storage_panel();
    create_printing_panel();
    create_program_start_panel();
    create_profile_panel();
    content->Add(book, 1, wxEXPAND | wxALL, 10);
    column->Add(content, 1, wxEXPAND);
    info_bar = new wxInfoBar(panel);
    column->Add(info_bar, 0, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(panel, wxID_OK);
    ok->SetDefault();
    auto* cancel = new wxButton(panel, wxID_CANCEL, wx_text(_("Cancel")));
    register_a11y(ok);
    register_a11y(cancel);
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(cancel, 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    panel->SetSizer(column);
    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(panel, 1, wxEXPAND);
    SetSizer(whole);
    fit_to_content();
    // The window manager's frame counts in the dialog's size: wxGTK knows it
    // for sure only once the dialog is framed (before, it goes by the last
    // dialog's, nothing after that one closed), and a frame that turns out
    // larger would leave the content short, the Voice page's last button
    // squeezed below its height.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        fit_to_content();
    });
    take_keyboard_when_shown(*this);

    category_list->Bind(wxEVT_LISTBOX, &SettingsDialog::on_category_selected, this);
    ok->Bind(wxEVT_BUTTON, &SettingsDialog::on_ok, this);
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        if (IsModal()) EndModal(wxID_CANCEL);
    });
    category_list->Bind(wxEVT_KEY_DOWN, &SettingsDialog::on_category_key_down, this);
    // wxGTK's list box takes Enter itself: it reports a double click, and
    // GTK then presses the default button, whose click comes 250 ms later.
    // Enter moves into the page only: that one click is dropped.
    category_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        focus_first_control_in_current_page();
        const int press = ++enter_on_categories_;
        toast_timers_->start(kEnterPressMs, [this, press] {
            if (enter_on_categories_ == press) enter_on_categories_ = 0;
        });
    });
    Bind(wxEVT_CHAR_HOOK, &SettingsDialog::on_char_hook, this);

    category_list->SetSelection(0);
    book->ChangeSelection(0);
    load_initial_settings();
    CentreOnParent();
    category_list->SetFocus();
}

SettingsDialog::~SettingsDialog() = default;

// 600 by 400 at the least; the longer words of some languages widen it so
// that every label of every page is shown whole.
void SettingsDialog::fit_to_content() {
    wxSize smallest = ClientToWindowSize(GetSizer()->GetMinSize());
    smallest.IncTo(wxSize(600, 400));
    if (smallest == GetMinSize()) return;
    SetMinSize(smallest);
    wxSize size = GetSize();
    size.IncTo(smallest);
    if (size != GetSize()) SetSize(size);
}

void SettingsDialog::load_initial_settings() { show_form(load_settings_form(settings_, lists_)); }

// Controls are set without change events: loading and profiles speak
// nothing about single controls.
void SettingsDialog::show_form(const SettingsForm& f) {
    cb_check_updates_on_start->SetValue(f.check_updates_on_start);
    cb_collect_analytics->SetValue(f.collect_analytics);
    select_entry(choice_language, f.language);
    select_entry(choice_startup, f.startup);
    select_entry(choice_update_channel, f.update_channel);
    cb_voice_enabled->SetValue(f.voice_enabled);
    select_entry(choice_voices, f.voice);
    slider_pitch->SetValue(f.pitch);
    slider_rate->SetValue(f.rate);
    slider_voice_volume->SetValue(f.voice_volume);
    cb_sounds_enabled->SetValue(f.sounds_enabled);
    slider_sound_volume->SetValue(f.sound_volume);
    if (txt_programs_folder->GetValue() != wx_text(f.programs_folder))
        txt_programs_folder->ChangeValue(wx_text(f.programs_folder));
    select_entry(choice_printer, f.printer);
    cb_run_after_open_from_catalog->SetValue(f.run_after_open_from_catalog);
    cb_suppress_load_errors_after_loading->SetValue(f.suppress_load_errors_after_loading);
    cb_announce_running_on_start->SetValue(f.announce_running_on_start);
    select_entry(choice_after_run, f.after_run);
    cb_set_conversational_after_run->SetValue(f.set_conversational_after_run);
}

SettingsForm SettingsDialog::read_form() const {
    SettingsForm f;
    f.check_updates_on_start = cb_check_updates_on_start->GetValue();
    f.collect_analytics = cb_collect_analytics->GetValue();
    f.language = choice_language->GetSelection();
    f.startup = choice_startup->GetSelection();
    f.update_channel = choice_update_channel->GetSelection();
    f.voice_enabled = cb_voice_enabled->GetValue();
    f.voice = choice_voices->GetSelection();
    f.pitch = slider_pitch->GetValue();
    f.rate = slider_rate->GetValue();
    f.voice_volume = slider_voice_volume->GetValue();
    f.sounds_enabled = cb_sounds_enabled->GetValue();
    f.sound_volume = slider_sound_volume->GetValue();
    f.programs_folder = txt_programs_folder->GetValue().utf8_string();
    f.printer = choice_printer->GetSelection();
    f.run_after_open_from_catalog = cb_run_after_open_from_catalog->GetValue();
    f.suppress_load_errors_after_loading = cb_suppress_load_errors_after_loading->GetValue();
    f.announce_running_on_start = cb_announce_running_on_start->GetValue();
    f.after_run = choice_after_run->GetSelection();
    f.set_conversational_after_run = cb_set_conversational_after_run->GetValue();
    return f;
}

void SettingsDialog::on_ok(wxCommandEvent&) {
    if (enter_on_categories_) {
        enter_on_categories_ = 0;
        return;
    }
    if (store_settings_form(read_form(), lists_, settings_)) show_language_notice();
    EndModal(wxID_OK);
}

void SettingsDialog::show_language_notice() {
    const std::string message = _("Language changed. Changes will take effect after restarting the application.");
    const std::string hint = _("Press Enter.");
    const std::string title = _("Information");
    if (services_.tts_queue) {
        auto done = std::make_shared<Event>();
        services_.tts_queue->put(SpeakBlocking{SpeechPayload(title + ": " + message + " " + hint), 56, done});
        done->wait_for_seconds(kNoticeWaitSeconds);
    } else {
        speak(message);
    }
    wxGenericMessageDialog box(this, wx_text(message), wx_text(title), wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

void SettingsDialog::announce_and_select_first_item() {
    suppress_focus_speech_ = false;
    // Focused already, it would say itself once more before the line below.
    if (wxWindow::FindFocus() != category_list) category_list->SetFocus();
    const std::string description = describe_control(category_list, true);
    if (services_.tts_queue) services_.tts_queue->put(SpeakPurge{SpeechPayload(description), {}});
    else speak(description);
}

}  // namespace tolvan
