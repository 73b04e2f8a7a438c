#pragma once
// The interface language the start-up activates before the window exists.
#include <filesystem>
#include <string>

namespace tolvan {

// The "language" of settings.json when it is one of cs, en, es, sk; "cs"
// for anything else: a missing or unreadable file, one over 16 MiB, text
// that is not UTF-8 or not JSON, a top level that is not an object, a
// missing or non-text value, an unknown code. A leading UTF-8 byte-order
// mark is skipped. Nothing else of the file is kept. Never throws.
std::string read_language_setting(const std::filesystem::path& settings_path);

}  // namespace tolvan
