/*
 * Translates between stored settings and the positions, texts and spoken words of the settings
 * dialog. The functions keep no state and work on parallel lists, where one position stands for
 * the same entry in each; key_index is their shared exact search, with -1 for no entry. Stored
 * values that fit no entry mostly end in a default or a first entry.
 */
#include "settings/logic/settings_choices.h"

#include <algorithm>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

int key_index(const std::vector<std::string>& keys, const std::string& value) {
    const auto it = std::find(keys.begin(), keys.end(), value);
    return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

int key_index_or_first(const std::vector<std::string>& keys, const std::string& value) {
    const int index = key_index(keys, value);
    // An empty list still gives -1, so the result is not always a usable position.
    return index < 0 && !keys.empty() ? 0 : index;
}

std::string interface_language_of(const Settings& settings) {
    const std::string value = setting_text(settings, "language", "cs");
    return key_index(LANGUAGE_OPTIONS, value) >= 0 ? value : "cs";
}

std::string startup_action_of(const Settings& settings) {
    const std::string value = setting_text(settings, "startupaction", "conversational");
    return key_index(STARTUP_KEYS, value) >= 0 ? value : "conversational";
}

std::string after_run_value(const Settings& settings) {
    const auto it = settings.find("after_run_action");
    // A value of another type gives "" and does not fall through to the older flags; a text is
    // returned without a check against AFTER_RUN_KEYS.
    if (it != settings.end() && !it->is_null()) return it->is_string() ? it->get<std::string>() : std::string();
    // Asked first, so it wins when both flags are set.
    if (setting_bool(settings, "quit_after_run", false)) return "close";
    if (setting_bool(settings, "set_conversational_after_run", true)) return "conversational";
    return "startup_screen";
}

// Entries keep the order and number of the names, so a position in one list is valid in the other.
std::vector<std::string> printer_entries(const std::vector<std::string>& names, const std::string& default_name) {
    std::vector<std::string> entries;
    entries.reserve(names.size());
    for (const auto& name : names) {
        entries.push_back(name == default_name
                              ? format_message(_("%s (default system printer)"), std::vector<MessageArg>{name})
                              : name);
    }
    return entries;
}

int initial_printer_index(const std::string& stored, const std::vector<std::string>& names,
                          const std::string& default_name) {
    if (!stored.empty()) {
        if (const int index = key_index(names, stored); index >= 0) return index;
    }
    // With names "A" and "B", default "B" and a stored "C", the result is 1.
    if (const int index = key_index(names, default_name); index >= 0) return index;
    return names.empty() ? -1 : 0;
}

std::string selected_voice_id(int selected, const std::vector<std::string>& voices,
                              const std::vector<std::string>& voice_ids) {
    // Must come before the cast, which would turn -1 into a huge position.
    if (selected < 0) return "";
    const auto i = static_cast<std::size_t>(selected);
    // Lists of different length cannot be paired by position, so the shown name is stored instead.
    if (i < voice_ids.size() && voice_ids.size() == voices.size()) return voice_ids[i];
    return i < voices.size() ? voices[i] : std::string();
}

int voice_index_for(const std::string& stored, const std::vector<std::string>& voices,
                    const std::vector<std::string>& voice_ids) {
    if (stored.empty()) return -1;
    if (voices.size() == voice_ids.size()) {
        // Ids are compared exactly and before names, so a name equal to another voice's id does
        // not win.
        if (const int index = key_index(voice_ids, stored); index >= 0) return index;
    }
    const std::string wanted = to_lower(stored);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (to_lower(voices[i]) == wanted) return static_cast<int>(i);
    }
    return -1;
}

std::string describe_control(ControlKind kind, const std::string& label, const std::string& value,
                             bool include_label) {
    const bool named = include_label && !label.empty();
    const auto joined = [&] { return label + ": " + value; };
    switch (kind) {
        case ControlKind::list_box:
            // An empty list is spoken as "Files", not as "Files: ".
            if (named) return value.empty() ? label : joined();
            if (!value.empty()) return value;
            // With nothing selected the label is spoken even when include_label is false.
            return label.empty() ? _("List") : label;
        case ControlKind::check_box:
        case ControlKind::slider:
        case ControlKind::choice:
        case ControlKind::text_field:
            // An empty value still leaves the colon: "Name: ".
            return named ? joined() : value;
        case ControlKind::button:
            return value;
        case ControlKind::other:
            return named ? label : std::string();
    }
    return {};
}

// Position 20 is spoken as 100.
int spoken_slider_value(int position, bool five_times) { return five_times ? position * 5 : position; }

}  // namespace tolvan
