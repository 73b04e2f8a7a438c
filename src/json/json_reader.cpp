#include "json/json_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// Where the nesting first goes deeper than `max_nesting`.
std::optional<std::size_t> too_deep_at(std::string_view text, int max_nesting) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > max_nesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The reader's own tree builder, made to say where reading failed instead of
// throwing: a number beyond the range of a double otherwise fails with no
// position at all.
class PositionedParser : public nlohmann::detail::json_sax_dom_parser<JsonValue> {
public:
    explicit PositionedParser(JsonValue& result) : json_sax_dom_parser(result, /*allow_exceptions=*/false) {}
    // `position` counts the bytes read, the failing one included.
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& last_token, const Exception&) {
        // Such a number fails once read whole: its first byte is the place.
        if constexpr (std::is_base_of_v<nlohmann::json::out_of_range, Exception>)
            failed_at = position - std::min(position, last_token.size());
        else
            failed_at = position > 0 ? position - 1 : 0;
        return false;
    }
    // The byte (from 0) where reading failed.
    std::size_t failed_at = 0;
};

}  // namespace

std::string json_error_at(std::string_view text, std::size_t offset) {
    std::int64_t line = 1;
    std::int64_t column = 1;
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < offset && pos < text.size() && next_code_point(text, pos, cp)) {
        if (cp == U'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return format_message(_("The file is not valid JSON (line %(line)d, column %(column)d)."),
                          NamedArgs{{"line", line}, {"column", column}});
}

std::variant<JsonValue, std::string> read_json_text(std::string_view text, int max_nesting) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) return json_error_at(text, 0);
    if (text.find('\0') != std::string_view::npos) return _("The file holds a NUL byte, which is not JSON text.");
    if (auto deep = too_deep_at(text, max_nesting)) return json_error_at(text, *deep);
    JsonValue parsed;
    PositionedParser parser(parsed);
    if (!JsonValue::sax_parse(text.begin(), text.end(), &parser)) return json_error_at(text, parser.failed_at);
    return parsed;
}

bool json_is_set(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::value_t::boolean: return v.get<bool>();
        case JsonValue::value_t::number_integer: return v.get<std::int64_t>() != 0;
        case JsonValue::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
        case JsonValue::value_t::number_float: return v.get<double>() != 0.0;
        case JsonValue::value_t::string: return !v.get_ref<const std::string&>().empty();
        case JsonValue::value_t::array:
        case JsonValue::value_t::object: return !v.empty();
        default: return false;
    }
}

}  // namespace tolvan
