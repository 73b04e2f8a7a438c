#pragma once
// The settings dictionary and its defaults. The window keeps the settings as
// an immutable snapshot that is swapped whole, so readers on any thread see
// the old or the new dictionary, never a mix.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tolvan {

using Settings = nlohmann::ordered_json;
using SettingsSnapshot = std::shared_ptr<const Settings>;

// The defaults, in the order settings.json lists them; "programs_folder"
// is the given folder.
Settings default_settings(const std::filesystem::path& programs_folder);

// Typed reads with the reader's own default when the key is missing or of
// another type.
bool setting_bool(const Settings& settings, const char* key, bool fallback);
double setting_number(const Settings& settings, const char* key, double fallback);
std::string setting_text(const Settings& settings, const char* key, const std::string& fallback);

}  // namespace tolvan
