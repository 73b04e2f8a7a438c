#pragma once
// The interface language the start-up activates before the window exists.
#include <cstddef>
#include <filesystem>
#include <string>

namespace tolvan {

// A larger file is no settings file. It is at least the settings reader's
// own cap, so that every file the program writes keeps its language.
inline constexpr std::size_t MAX_SCANNED_SETTINGS_BYTES = std::size_t{128} << 20;

// The "language" of settings.json when it is one of cs, en, es, sk; "cs"
// for anything else: a missing or unreadable file, a larger one than
// MAX_SCANNED_SETTINGS_BYTES, text
// that is not UTF-8 or not JSON, a top level that is not an object, a
// missing or non-text value, an unknown code. A leading UTF-8 byte-order
// mark is skipped. Nothing else of the file is kept. Never throws.
std::string read_language_setting(const std::filesystem::path& settings_path);

}  // namespace tolvan
