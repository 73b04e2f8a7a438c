/*
 * Builds a complete settings object from fixed defaults and the given programs folder, and reads
 * single values back by key. The three readers return the caller's fallback when a key is missing
 * or holds another JSON type, so a badly typed value does not throw.
 */
#include "settings_store/default_settings.h"

namespace tolvan {

Settings default_settings(const std::filesystem::path& programs_folder) {
    Settings s = Settings::object();
    s["programs_folder"] = programs_folder.string();
    s["voice_enabled"] = true;
    // Null is not a string, so init_settings passes on no stored voice and setting_text would
    // return its fallback.
    s["voice_name"] = nullptr;
    s["voice_rate"] = 10;
    s["voice_pitch"] = 10;
    s["voice_volume"] = 100;
    s["sounds_enabled"] = true;
    s["sound_volume"] = 100;
    s["last_run_version"] = nullptr;
    s["first_run_after_update"] = false;
    s["check_updates_on_start"] = true;
    s["update_channel"] = "stable";
    s["run_after_open_from_catalog"] = false;
    s["suppress_load_errors_after_loading"] = false;
    s["announce_running_on_start"] = true;
    s["after_run_action"] = "startup_screen";
    s["set_conversational_after_run"] = true;
    s["catalog_last_seen_ids"] = Settings::array();
    s["collect_analytics"] = true;
    s["user_id"] = nullptr;
    return s;
}

bool setting_bool(const Settings& settings, const char* key, bool fallback) {
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

double setting_number(const Settings& settings, const char* key, double fallback) {
    auto it = settings.find(key);
    // Integers and fractions both count as numbers: 100 is returned as 100.0, while the text "100"
    // gives the fallback.
    if (it == settings.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

std::string setting_text(const Settings& settings, const char* key, const std::string& fallback) {
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

}  // namespace tolvan
