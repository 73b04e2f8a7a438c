#pragma once
// The settings dialog's choices: the stored values behind each entry, the
// entry texts, the printer entries and the voice entries, and the words a
// control is spoken with. No control here: the dialog shows what these say.
#include <string>
#include <vector>

#include "settings_store/default_settings.h"

namespace tolvan {

// Stored values in entry order; the entry texts (message ids, translated
// when shown; the language names never are) follow the same order.
inline const std::vector<std::string> LANGUAGE_OPTIONS{"cs", "en", "es", "sk"};
inline const std::vector<std::string> LANGUAGE_LABELS{"Čeština", "English", "Español", "Slovenčina"};
inline const std::vector<std::string> STARTUP_KEYS{"conversational", "menu", "catalog"};
inline const std::vector<std::string> STARTUP_LABELS{"Interactive mode", "Main menu", "Program catalog"};
inline const std::vector<std::string> UPDATE_CHANNEL_KEYS{"stable", "beta"};
inline const std::vector<std::string> UPDATE_CHANNEL_LABELS{"Stable versions only",
                                                            "Stable and beta versions (for testers)"};
inline const std::vector<std::string> AFTER_RUN_KEYS{"startup_screen", "conversational", "close"};
inline const std::vector<std::string> AFTER_RUN_LABELS{"Go to startup screen", "Switch to Conversational mode",
                                                       "Close application"};

// The position of `value` in `keys`, or -1.
int key_index(const std::vector<std::string>& keys, const std::string& value);
// The position of `value` in `keys`; the first entry when it is not there
// (a stored value no entry stands for shows the first).
int key_index_or_first(const std::vector<std::string>& keys, const std::string& value);

// The interface language in force: the stored one when it is one of
// LANGUAGE_OPTIONS, else "cs" (what the start-up activates).
std::string interface_language_of(const Settings& settings);

// The start-up action in effect: the stored value when it is one of
// STARTUP_KEYS, else "conversational".
std::string startup_action_of(const Settings& settings);

// The after-run value the dialog shows: the stored one; when it is missing
// or null, "close" after quit_after_run, else "conversational" after
// set_conversational_after_run, else "startup_screen".
std::string after_run_value(const Settings& settings);

// The printer entries: a name exactly equal to the default one reads
// "%s (default system printer)" in the interface language.
std::vector<std::string> printer_entries(const std::vector<std::string>& names, const std::string& default_name);
// The printer shown at first: the stored one when listed, else the
// default when listed, else the first; -1 when none is listed.
int initial_printer_index(const std::string& stored, const std::vector<std::string>& names,
                          const std::string& default_name);

// The stored voice value of entry `selected` (-1: none): its id when the
// ids match the names one for one, else its shown name; "" for none.
std::string selected_voice_id(int selected, const std::vector<std::string>& voices,
                              const std::vector<std::string>& voice_ids);
// The entry of a stored voice value: by id, else by shown name in any letter
// case (older files stored names); -1 for an empty or unknown value.
int voice_index_for(const std::string& stored, const std::vector<std::string>& voices,
                    const std::vector<std::string>& voice_ids);

// How a control of the dialog is spoken.
enum class ControlKind { list_box, check_box, slider, choice, text_field, button, other };
// `label` is the spoken label, `value` the control's value as spoken
// ("checked", a number, an entry's text); a button's value is its own text.
// Named: the label with ": " and the value where the kind has one.
std::string describe_control(ControlKind kind, const std::string& label, const std::string& value,
                             bool include_label);
// A slider's spoken number: pitch and rate (0 to 20) are heard at five times
// their position, so every slider is heard on a scale of 0 to 100.
int spoken_slider_value(int position, bool five_times);

}  // namespace tolvan
