/*
 * Presets that overwrite part of a SettingsForm. The game preset is a table of setting keys and
 * values, which apply_profile translates into controls; the other two are written out as
 * assignments. Only the form changes here: the settings follow when store_settings_form writes it
 * back.
 */
#include "settings/logic/settings_profiles.h"

#include "settings/logic/settings_choices.h"

namespace tolvan {

const std::vector<std::pair<std::string, Settings>>& game_profile_settings() {
    // Built on the first call and shared by all later ones, so the returned reference stays valid.
    static const std::vector<std::pair<std::string, Settings>> values{
        {"startupaction", "catalog"},
        {"run_after_open_from_catalog", true},
        {"suppress_load_errors_after_loading", true},
        {"announce_running_on_start", false},
        {"after_run_action", "startup_screen"},
    };
    return values;
}

namespace {

// A key missing from the list leaves the control at its present entry instead of clearing it.
void set_choice(int& choice, const std::vector<std::string>& keys, const std::string& key) {
    if (const int index = key_index(keys, key); index >= 0) choice = index;
}

void set_bool(bool& control, const Settings& value) { control = value.get<bool>(); }

}  // namespace

void apply_profile(SettingsForm& f, const std::string& profile_key) {
    if (profile_key == "game") {
        // Each table key needs its own branch below: a key added to the table alone would change
        // no control.
        for (const auto& [key, value] : game_profile_settings()) {
            if (key == "startupaction") set_choice(f.startup, STARTUP_KEYS, value.get<std::string>());
            else if (key == "run_after_open_from_catalog") set_bool(f.run_after_open_from_catalog, value);
            else if (key == "suppress_load_errors_after_loading") set_bool(f.suppress_load_errors_after_loading, value);
            else if (key == "announce_running_on_start") set_bool(f.announce_running_on_start, value);
            else if (key == "after_run_action") set_choice(f.after_run, AFTER_RUN_KEYS, value.get<std::string>());
        }
        return;
    }
    if (profile_key == "programmer") {
        set_choice(f.startup, STARTUP_KEYS, "conversational");
        f.run_after_open_from_catalog = false;
        f.suppress_load_errors_after_loading = false;
        f.announce_running_on_start = true;
        set_choice(f.after_run, AFTER_RUN_KEYS, "conversational");
        return;
    }
    // Besides the program start controls, this one resets the update, analytics, voice and sound
    // controls, which the other two leave as they are.
    if (profile_key == "default") {
        f.check_updates_on_start = true;
        f.collect_analytics = true;
        set_choice(f.startup, STARTUP_KEYS, "conversational");
        set_choice(f.update_channel, UPDATE_CHANNEL_KEYS, "stable");
        f.voice_enabled = true;
        // The middle of the slider's 0 to 20, and the same fallback load_settings_form uses for a
        // missing pitch or rate; the two places must be changed together.
        f.pitch = 10;
        f.rate = 10;
        f.voice_volume = 100;
        f.sounds_enabled = true;
        f.sound_volume = 100;
        f.run_after_open_from_catalog = false;
        f.suppress_load_errors_after_loading = false;
        f.announce_running_on_start = true;
        set_choice(f.after_run, AFTER_RUN_KEYS, "startup_screen");
        f.set_conversational_after_run = true;
    }
}

}  // namespace tolvan
