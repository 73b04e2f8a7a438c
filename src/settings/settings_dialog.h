#pragma once
// The settings dialog: seven pages chosen in a category list, every control
// spoken as it takes the focus and as its value changes, a profile page, and
// OK and Cancel. It edits a copy of the settings; its opener takes the copy
// back after OK.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "window/accessible_error.h"
#include "dialogs/folder_picker_dialog.h"
#include "platform/event.h"
#include "settings/logic/settings_choices.h"
#include "settings/logic/settings_form.h"
#include "settings_store/default_settings.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"
#include "speech/voices.h"

class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxFocusEvent;
class wxInfoBar;
class wxKeyEvent;
class wxListBox;
class wxOwnerDrawnComboBox;
class wxPanel;
class wxSimplebook;
class wxSlider;
class wxTextCtrl;

namespace tolvan {

class OneShotTimers;

// What the dialog speaks through and hands on; any may be missing (the
// dialog then works in silence).
struct SettingsDialogServices {
    SpeechQueue* tts_queue = nullptr;
    Event* tts_interrupt_event = nullptr;
    SoundQueue* sound_queue = nullptr;
    // Purge speech of a non-empty text.
    std::function<void(const std::string&)> speak;
    // The test sentence in the given voice settings.
    std::function<void(const VoiceSettings&, const std::string&)> test_voice;
    // Where the folder picker reads volumes and folders.
    FolderSources folder_sources = system_folder_sources();
};

class SettingsDialog : public wxDialog, public SpeakingWindow {
public:
    // `voices` is the snapshot of the installed voices the voice choice
    // shows. The printers are asked here, waited for a second and a half at
    // most; without them the Printing page says that their list is not
    // available.
    SettingsDialog(wxWindow* parent, const Settings& settings, VoiceList voices, SettingsDialogServices services);
    ~SettingsDialog() override;

    // Turns focus speech on and speaks the category list; posted by the
    // opener once the title has been spoken.
    void announce_and_select_first_item();
    // The edited copy (after OK).
    const Settings& get_settings() const { return settings_; }

    OwnerSpeech owner_speech() const override { return {services_.tts_queue, services_.tts_interrupt_event}; }

    // ---- controls (tests reach them)
    wxListBox* category_list = nullptr;
    wxSimplebook* book = nullptr;
    wxInfoBar* info_bar = nullptr;
    wxCheckBox* cb_check_updates_on_start = nullptr;
    wxOwnerDrawnComboBox* choice_language = nullptr;
    wxOwnerDrawnComboBox* choice_startup = nullptr;
    wxOwnerDrawnComboBox* choice_update_channel = nullptr;
    wxCheckBox* cb_collect_analytics = nullptr;
    wxCheckBox* cb_voice_enabled = nullptr;
    wxOwnerDrawnComboBox* choice_voices = nullptr;
    wxSlider* slider_pitch = nullptr;
    wxSlider* slider_rate = nullptr;
    wxSlider* slider_voice_volume = nullptr;
    wxButton* btn_test_voice = nullptr;
    wxCheckBox* cb_sounds_enabled = nullptr;
    wxSlider* slider_sound_volume = nullptr;
    wxTextCtrl* txt_programs_folder = nullptr;
    wxButton* btn_select_folder = nullptr;
    wxOwnerDrawnComboBox* choice_printer = nullptr;
    wxCheckBox* cb_run_after_open_from_catalog = nullptr;
    wxCheckBox* cb_suppress_load_errors_after_loading = nullptr;
    wxCheckBox* cb_announce_running_on_start = nullptr;
    wxOwnerDrawnComboBox* choice_after_run = nullptr;
    wxCheckBox* cb_set_conversational_after_run = nullptr;
    wxListBox* list_profiles = nullptr;
    wxButton* btn_activate_profile = nullptr;

    // The spoken description of a registered control.
    std::string describe_control(wxWindow* ctrl, bool include_label = true) const;

private:
    // ---- frame and values (settings_dialog.cpp)
    // The smallest size that shows the content whole, in the window
    // manager's frame as it is now; the dialog grows to it.
    void fit_to_content();
    void load_initial_settings();
    void on_ok(wxCommandEvent& event);
    void show_language_notice();
    SettingsForm read_form() const;
    void show_form(const SettingsForm& form);

    // ---- pages (settings_dialog_pages.cpp)
    void create_general_panel();
    void create_voice_panel();
    void create_sounds_panel();
    void create_storage_panel();
    void create_printing_panel();
    void create_program_start_panel();
    void create_profile_panel();

    // ---- the spoken layer (settings_dialog_speech.cpp)
    void speak(const std::string& text) const;
    void register_a11y(wxWindow* ctrl, const std::string& label = "");
    std::string get_label_for(wxWindow* ctrl) const;
    void on_any_focus(wxFocusEvent& event);
    void on_any_changed(wxCommandEvent& event);
    void on_category_selected(wxCommandEvent& event);
    void announce_current_category();
    void on_category_key_down(wxKeyEvent& event);
    void on_choice_key_down(wxKeyEvent& event);
    void focus_first_control_in_current_page();
    void on_char_hook(wxKeyEvent& event);
    void on_plain_text_key_down(wxKeyEvent& event);
    void on_test_voice(wxCommandEvent& event);
    void on_select_folder(wxCommandEvent& event);

    // ---- profiles (settings_dialog_profiles.cpp)
    void on_profiles_selection_changed(wxCommandEvent& event);
    void on_activate_profile(wxCommandEvent& event);
    void show_toast(const std::string& text);
    void dismiss_info_bar();

    Settings settings_;
    FormLists lists_;
    SettingsDialogServices services_;
    bool suppress_focus_speech_ = true;
    // Enter on the category list, until its own default-button press
    // (numbered, so that only the latest Enter's timer clears it).
    int enter_on_categories_ = 0;
    bool printers_unavailable_ = false;  // the printers did not answer in time
    std::map<wxWindow*, std::string> a11y_labels_;
    // The control the dialog gave the focus and announced itself (entering
    // a page, the folder picker's close); its late focus events are silent
    // until the next key.
    wxWindow* said_focus_ = nullptr;
    // The information bar's and Enter's timers; gone with the dialog.
    std::unique_ptr<OneShotTimers> toast_timers_;
};

}  // namespace tolvan
