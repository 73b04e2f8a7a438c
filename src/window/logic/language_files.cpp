#include "window/logic/language_files.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "json/json_error_text.h"
#include "window/logic/platform_helpers.h"
#include "language/exception_text.h"
#include "language/file_bytes.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "json/json_reader.h"

namespace tolvan {

namespace {

// Bytes of the file or the path that are not UTF-8 must not reach the
// output area or the voice.
std::string printable(std::string_view text) { return from_code_points(to_code_points(text)); }

bool parse_map(std::string_view body, PronunciationMap& map, std::string& error) {
    // The reader skips one leading byte-order mark (as Windows editors
    // write) but would take a NUL byte for the end of the text.
    if (body.find('\0') != std::string_view::npos) {
        error = _("The file holds a NUL byte, which is not JSON text.");
        return false;
    }
    nlohmann::ordered_json data;
    try {
        data = parse_json(body);
    } catch (const nlohmann::json::exception& e) {
        error = json_error_text(e, body);
        return false;
    }
    if (!data.is_object()) {
        error = _("The file does not hold a JSON object.");
        return false;
    }
    for (auto& [key, value] : data.items()) {
        if (value.is_string()) map.emplace(key, value.get_ref<const std::string&>());
    }
    return true;
}

}  // namespace

PronunciationLoad load_pronunciation_map(const std::filesystem::path& path) {
    PronunciationLoad result;
    std::string error;
    bool ok = false;
    try {
        ok = parse_map(read_file_bytes(path, MAX_LANGUAGE_FILE_BYTES), result.map, error);
    } catch (const std::system_error& e) {
        // The system's description alone: the path is in the message already.
        error = system_error_text(e.code());
    } catch (const std::exception& e) {
        error = exception_text(e);
        ok = false;
    }
    if (!ok) {
        result.map.clear();
        result.warning = printable(format_message(_("WARNING: Cannot load pronunciation file (%(path)s): %(error)s"),
                                                  NamedArgs{{"path", path.string()}, {"error", error}}));
    }
    return result;
}

PronunciationLoad load_pronunciation_map_for_language(std::string_view lang) {
    return load_pronunciation_map(get_language_file_path("pronunciation", lang));
}

}  // namespace tolvan
