#pragma once
// Reading settings.json at start-up and writing it back. The reading lays the
// stored members over the defaults, so the defaults keep their order and
// keys that only the file has follow them in the file's order.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings_store/default_settings.h"

namespace tolvan {

// The largest catalog body the program reads. settings.json holds the
// identities of every program of the last catalog listed
// ("catalog_last_seen_ids"), so the settings reader must admit what such a
// catalog makes of it.
inline constexpr std::size_t MAX_CATALOG_BODY_BYTES = 16u * 1024 * 1024;

// A settings file larger than this is no file of ours: it is damaged. Each
// byte of a catalog becomes at most six bytes of settings.json (a byte that
// is not UTF-8 is read as U+FFFD, which the writer escapes as \ufffd; a
// record's shortest text outweighs the writer's indent, quotes and comma),
// and 16 MiB more leave room for every other setting.
inline constexpr std::size_t MAX_SETTINGS_FILE_BYTES = 6 * MAX_CATALOG_BODY_BYTES + 16u * 1024 * 1024;

struct SettingsLoad {
    Settings settings;
    // No settings file existed.
    bool is_first_run = false;
    // The file was damaged (unreadable, not UTF-8, not JSON, or not one
    // object): the translated description for "Error reading settings, using
    // default values: %s". The defaults are then in `settings`.
    std::optional<std::string> error;
    // The settings differ from the file and should be saved: a first start,
    // a damaged file, a new user id or a version change.
    bool needs_save = false;
};

// The defaults with the file laid over them, then the user id and the
// version tracking against `app_version`. A damaged file is first kept as
// <name>.bak beside it, or under the next free backup name when an earlier
// backup is there (best effort, see keep_damaged_file), so nothing the user
// had is lost when the defaults replace it. A leading UTF-8 byte-order
// mark is skipped. The file itself is not written here. Never throws but for
// a failed allocation outside the reading.
SettingsLoad load_settings_file(const std::filesystem::path& settings_file,
                                const std::filesystem::path& default_programs_folder, std::string_view app_version);

// Gives the settings a new user id when theirs is missing, null, empty or
// not a text; true when it did.
bool ensure_user_id(Settings& settings);

// Records that `app_version` ran: a file of an untracked version just gets
// the version, a different version makes the after-update notice due.
// True when something changed.
bool track_version(Settings& settings, std::string_view app_version);

// A random version-4 UUID: 36 characters, lower-case hexadecimal.
std::string new_uuid4();

// Writes the settings atomically in settings.json's layout. Throws
// std::system_error (what(): the path and the system's description) when the
// file cannot be written; the old file then stays as it was.
void save_settings_file(const std::filesystem::path& settings_file, const Settings& settings);

}  // namespace tolvan
