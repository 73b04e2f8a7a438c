#include "app/logic/startup_language.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "language/file_bytes.h"
#include "language/unicode_text.h"

namespace tolvan {

std::string read_language_setting(const std::filesystem::path& settings_path) {
    const std::string fallback = "cs";
    try {
        const std::string text = read_file_bytes(settings_path);
        std::string_view body = text;
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (body.substr(0, bom.size()) == bom) body.remove_prefix(bom.size());
        // The JSON parser would skip a second mark and stop at a NUL byte;
        // neither is JSON text.
        if (body.substr(0, bom.size()) == bom || body.find('\0') != std::string_view::npos) return fallback;
        if (!is_valid_utf8(body)) return fallback;
        const auto settings = nlohmann::ordered_json::parse(body, nullptr, /*allow_exceptions=*/false);
        if (!settings.is_object()) return fallback;
        const auto found = settings.find("language");
        if (found == settings.end() || !found->is_string()) return fallback;
        const std::string& code = found->get_ref<const std::string&>();
        if (code == "cs" || code == "en" || code == "es" || code == "sk") return code;
        return fallback;
    } catch (...) {
        return fallback;
    }
}

}  // namespace tolvan
