#include "app/logic/startup_language.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

#include "language/file_bytes.h"
#include "language/unicode_text.h"
#include "settings_store/settings_file.h"

namespace tolvan {

// The start-up reads the language of every file the settings reader accepts.
static_assert(MAX_SCANNED_SETTINGS_BYTES >= MAX_SETTINGS_FILE_BYTES);

namespace {

// Before the window exists nothing may hold the start: the file is only
// scanned for its top-level "language", so neither the size of its lists
// and objects nor their nesting costs more than one pass.

class LanguageFinder {
public:
    using Json = nlohmann::json;

    bool null() { return value(std::nullopt); }
    bool boolean(bool) { return value(std::nullopt); }
    bool number_integer(Json::number_integer_t) { return value(std::nullopt); }
    bool number_unsigned(Json::number_unsigned_t) { return value(std::nullopt); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return value(std::nullopt); }
    bool string(Json::string_t& text) { return value(text); }
    bool binary(Json::binary_t&) { return value(std::nullopt); }
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t) { return open(); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& name) {
        at_language_ = depth_ == 1 && name == "language";
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

    // The last top-level "language" wins, as in a parsed object.
    std::optional<std::string> language;

private:
    bool value(const std::optional<std::string>& text) {
        if (at_language_) language = text;
        at_language_ = false;
        return true;
    }
    bool open() {
        // A container as the value of "language" is no text either.
        value(std::nullopt);
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
    bool at_language_ = false;
};

}  // namespace

std::string read_language_setting(const std::filesystem::path& settings_path) {
    const std::string fallback = "cs";
    try {
        const std::string text = read_file_bytes(settings_path, MAX_SCANNED_SETTINGS_BYTES);
        std::string_view body = text;
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (body.substr(0, bom.size()) == bom) body.remove_prefix(bom.size());
        // The JSON parser would skip a second mark and stop at a NUL byte;
        // neither is JSON text.
        if (body.substr(0, bom.size()) == bom || body.find('\0') != std::string_view::npos) return fallback;
        if (!is_valid_utf8(body)) return fallback;
        // Only an object has top-level keys; anything else finds none.
        LanguageFinder finder;
        if (!nlohmann::json::sax_parse(body.begin(), body.end(), &finder)) return fallback;
        if (!finder.language) return fallback;
        const std::string& code = *finder.language;
        if (code == "cs" || code == "en" || code == "es" || code == "sk") return code;
        return fallback;
    } catch (...) {
        return fallback;
    }
}

}  // namespace tolvan
