#include "settings_store/settings_file.h"

#include <cstdint>
#include <random>
#include <system_error>
#include <unordered_set>
#include <variant>

#include "language/atomic_file.h"
#include "language/exception_text.h"
#include "language/file_backup.h"
#include "language/file_bytes.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "json/json_reader.h"
#include "settings_store/settings_json_writer.h"

namespace tolvan {
namespace {

// Nesting deeper than this is refused before parsing: the writer and the
// value's teardown recurse, and no setting needs more than two levels.
constexpr int MAX_NESTING = 64;

// The stored object, or the translated reason why the text is damaged.
std::variant<Settings, std::string> parse_settings_text(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    if (!is_valid_utf8(text)) return _("The file is not UTF-8 text.");
    // A second mark is refused by the reader: it is not JSON text.
    std::variant<Settings, std::string> parsed = read_json_text(text, MAX_NESTING);
    if (auto* value = std::get_if<Settings>(&parsed); value && !value->is_object())
        return _("The file does not hold a JSON object.");
    return parsed;
}

bool is_set(const Settings& settings, const char* key) {
    const auto it = settings.find(key);
    return it != settings.end() && json_is_set(*it);
}

}  // namespace

std::string new_uuid4() {
    static thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t v = engine();
        for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<unsigned char>(v >> (8 * j));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0xF]);
    }
    return out;
}

bool ensure_user_id(Settings& settings) {
    if (is_set(settings, "user_id")) return false;
    settings["user_id"] = new_uuid4();
    return true;
}

bool track_version(Settings& settings, std::string_view app_version) {
    if (!is_set(settings, "last_run_version")) {
        settings["first_run_after_update"] = false;
        settings["last_run_version"] = std::string(app_version);
        return true;
    }
    const Settings& last = settings["last_run_version"];
    if (last.is_string() && last.get_ref<const std::string&>() == app_version) return false;
    settings["first_run_after_update"] = true;
    settings["last_run_version"] = std::string(app_version);
    return true;
}

SettingsLoad load_settings_file(const std::filesystem::path& settings_file,
                                const std::filesystem::path& default_programs_folder, std::string_view app_version) {
    SettingsLoad load;
    load.settings = default_settings(default_programs_folder);
    std::error_code ec;
    if (!std::filesystem::exists(settings_file, ec)) {
        load.is_first_run = true;
        load.needs_save = true;
    } else {
        std::optional<std::string> bytes;
        std::variant<Settings, std::string> parsed;
        try {
            bytes = read_file_bytes(settings_file, MAX_SETTINGS_FILE_BYTES);
            parsed = parse_settings_text(*bytes);
        } catch (const std::exception& e) {
            // Unreadable, too large, or out of memory while reading it.
            parsed = exception_text(e);
        }
        if (auto* stored = std::get_if<Settings>(&parsed)) {
            // A stored value takes its default's place; other keys follow.
            // The defaults come first, so finding one scans only them; the
            // reader left no key twice, so the others are appended unsought.
            std::unordered_set<std::string> defaults;
            for (auto it = load.settings.begin(); it != load.settings.end(); ++it) defaults.insert(it.key());
            for (auto it = stored->begin(); it != stored->end(); ++it) {
                if (defaults.count(it.key())) load.settings[it.key()] = std::move(*it);
                else append_member(load.settings, it.key(), std::move(*it));
            }
        } else {
            load.error = std::get<std::string>(parsed);
            keep_damaged_file(settings_file, bytes);
            load.needs_save = true;
        }
    }
    if (ensure_user_id(load.settings)) load.needs_save = true;
    try {
        if (track_version(load.settings, app_version)) load.needs_save = true;
    } catch (...) {
        // The version information then stays as it was.
    }
    return load;
}

void save_settings_file(const std::filesystem::path& settings_file, const Settings& settings) {
    write_file_atomically(settings_file, write_settings_json(settings));
}

}  // namespace tolvan
