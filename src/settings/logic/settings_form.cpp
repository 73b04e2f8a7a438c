/*
 * Turns the settings into the values of the dialog's controls and back. load_settings_form gives
 * every field a value, using a fallback for a missing key, and turns stored keys into positions in
 * the choice lists. store_settings_form reverses this with the same lists, so both calls need the
 * same FormLists, or a position would name another entry. A choice without a valid position leaves
 * its stored key alone.
 */
#include "settings/logic/settings_form.h"

#include <algorithm>
#include <cmath>

#include "settings/logic/settings_choices.h"

namespace tolvan {
namespace {

// A slider's position from a stored number: within the slider's range, the
// fallback for a value that is no finite number.
int slider_position(const Settings& settings, const char* key, int fallback, int highest) {
    const double value = setting_number(settings, key, fallback);
    // NaN must be caught before the clamp: it compares false with both bounds, would pass through
    // unchanged, and converting it to int is undefined.
    if (!std::isfinite(value)) return fallback;
    // Clamped while still a double, because converting a number outside int's range is undefined.
    // The cast drops the fraction: with highest 20, 12.7 gives 12, 35 gives 20 and -3 gives 0.
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(highest)));
}

}  // namespace

// An empty text counts as blank too, since all_of is true for an empty range.
bool is_blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

SettingsForm load_settings_form(const Settings& s, const FormLists& lists) {
    SettingsForm f;
    f.check_updates_on_start = setting_bool(s, "check_updates_on_start", true);
    f.collect_analytics = setting_bool(s, "collect_analytics", true);
    f.language = key_index(LANGUAGE_OPTIONS, interface_language_of(s));
    f.startup = key_index_or_first(STARTUP_KEYS, setting_text(s, "startupaction", "conversational"));
    f.update_channel = key_index_or_first(UPDATE_CHANNEL_KEYS, setting_text(s, "update_channel", "stable"));
    f.voice_enabled = setting_bool(s, "voice_enabled", true);
    f.voice = voice_index_for(setting_text(s, "voice_name", ""), lists.voices, lists.voice_ids);
    f.pitch = slider_position(s, "voice_pitch", 10, 20);
    f.rate = slider_position(s, "voice_rate", 10, 20);
    f.voice_volume = slider_position(s, "voice_volume", 100, 100);
    f.sounds_enabled = setting_bool(s, "sounds_enabled", true);
    f.sound_volume = slider_position(s, "sound_volume", 100, 100);
    f.programs_folder = setting_text(s, "programs_folder", "");
    f.printer = initial_printer_index(setting_text(s, "printer_name", ""), lists.printer_names,
                                      lists.default_printer_name);
    f.run_after_open_from_catalog = setting_bool(s, "run_after_open_from_catalog", false);
    f.suppress_load_errors_after_loading = setting_bool(s, "suppress_load_errors_after_loading", false);
    f.announce_running_on_start = setting_bool(s, "announce_running_on_start", true);
    f.after_run = key_index_or_first(AFTER_RUN_KEYS, after_run_value(s));
    f.set_conversational_after_run = setting_bool(s, "set_conversational_after_run", true);
    return f;
}

bool store_settings_form(const SettingsForm& f, const FormLists& lists, Settings& s) {
    // The entry at a position, or null for -1 and for a position past the end. The sign is tested
    // before the cast, which would turn -1 into a huge index. The pointer refers into the list
    // itself, so nothing is copied until the assignment.
    const auto pick = [](const std::vector<std::string>& keys, int index) -> const std::string* {
        return index >= 0 && static_cast<std::size_t>(index) < keys.size() ? &keys[static_cast<std::size_t>(index)]
                                                                             : nullptr;
    };
    s["check_updates_on_start"] = f.check_updates_on_start;
    s["collect_analytics"] = f.collect_analytics;
    bool language_changed = false;
    if (const std::string* language = pick(LANGUAGE_OPTIONS, f.language)) {
        // Compared before anything is written to the key, so confirming the dialog with the same
        // language neither adds the key nor reports a change.
        if (*language != interface_language_of(s)) {
            s["language"] = *language;
            language_changed = true;
        }
    }
    if (const std::string* key = pick(STARTUP_KEYS, f.startup)) s["startupaction"] = *key;
    if (const std::string* key = pick(UPDATE_CHANNEL_KEYS, f.update_channel)) s["update_channel"] = *key;
    s["voice_enabled"] = f.voice_enabled;
    // Nothing selected (the voices not listed yet, or the stored voice gone):
    // the stored voice stays.
    if (f.voice >= 0) s["voice_name"] = selected_voice_id(f.voice, lists.voices, lists.voice_ids);
    // Sliders go back as whole positions, moved or not: a stored pitch of 12.7 or 35 becomes 12 or
    // 20 after a load and a store.
    s["voice_pitch"] = f.pitch;
    s["voice_rate"] = f.rate;
    s["voice_volume"] = f.voice_volume;
    s["sounds_enabled"] = f.sounds_enabled;
    s["sound_volume"] = f.sound_volume;
    // An empty name would break every later start and save.
    if (!is_blank(f.programs_folder)) s["programs_folder"] = f.programs_folder;
    // With no printers listed, no position is valid and the stored name survives.
    if (const std::string* name = pick(lists.printer_names, f.printer)) s["printer_name"] = *name;
    s["run_after_open_from_catalog"] = f.run_after_open_from_catalog;
    s["suppress_load_errors_after_loading"] = f.suppress_load_errors_after_loading;
    s["announce_running_on_start"] = f.announce_running_on_start;
    if (const std::string* key = pick(AFTER_RUN_KEYS, f.after_run)) s["after_run_action"] = *key;
    s["set_conversational_after_run"] = f.set_conversational_after_run;
    // On true the dialog shows its restart notice before it closes.
    return language_changed;
}

}  // namespace tolvan
