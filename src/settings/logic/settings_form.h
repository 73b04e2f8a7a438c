#pragma once
// The values of the settings dialog's controls as one record: loaded from a
// copy of the settings, written back into it on OK. Positions of choices
// are -1 when nothing is selected.
#include <string>
#include <vector>

#include "settings_store/default_settings.h"

namespace tolvan {

struct SettingsForm {
    // General
    bool check_updates_on_start = false;
    int language = -1;
    int startup = -1;
    int update_channel = -1;
    bool collect_analytics = false;
    // Voice
    bool voice_enabled = false;
    int voice = -1;
    int pitch = 10;
    int rate = 10;
    int voice_volume = 100;
    // Sounds
    bool sounds_enabled = false;
    int sound_volume = 100;
    // Storage
    std::string programs_folder;
    // Printing
    int printer = -1;
    // Program start
    bool run_after_open_from_catalog = false;
    bool suppress_load_errors_after_loading = false;
    bool announce_running_on_start = false;
    int after_run = 0;
    bool set_conversational_after_run = true;

    bool operator==(const SettingsForm&) const = default;
};

// What the entries of the voice and printer choices stand for; read once,
// when the dialog is built.
struct FormLists {
    std::vector<std::string> voices;
    std::vector<std::string> voice_ids;
    std::vector<std::string> printer_names;
    std::string default_printer_name;
};

// Every control from the settings, with the fallbacks of missing keys; a
// value no entry stands for selects the first entry.
SettingsForm load_settings_form(const Settings& settings, const FormLists& lists);

// Writes the controls into `settings` in the dialog's order. Keys written
// for the first time go to the end; every other key stays where it was.
// `language` is written only when it differs from the language in force,
// `printer_name` only for a
// listed printer; an unselected voice keeps the stored voice, and a blank
// folder field keeps the stored folder. True when the language changed.
bool store_settings_form(const SettingsForm& form, const FormLists& lists, Settings& settings);

// Whether `text` holds nothing but blanks.
bool is_blank(const std::string& text);

}  // namespace tolvan
