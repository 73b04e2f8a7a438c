#pragma once
// The three profiles of the settings dialog: each sets a group of the
// dialog's controls in one step. Language, voice, folder and printer are
// never part of one.
#include <string>
#include <utility>
#include <vector>

#include "settings/logic/settings_form.h"
#include "settings_store/default_settings.h"

namespace tolvan {

inline const std::vector<std::string> PROFILE_KEYS{"programmer", "game", "default"};
inline const std::vector<std::string> PROFILE_LABELS{"Programmer profile", "Game profile", "Default profile"};

// The game profile's settings, also stored by the first-run question's Yes.
const std::vector<std::pair<std::string, Settings>>& game_profile_settings();

// Sets the controls `profile_key` names; an unknown key changes nothing.
void apply_profile(SettingsForm& form, const std::string& profile_key);

}  // namespace tolvan
