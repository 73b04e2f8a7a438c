/*
 * Turns a settings value into text by one recursive walk. append_value branches on the value's
 * type, calls itself one level deeper for members and items, and passes keys and texts to
 * append_string and integers to append_integer. All of them append to the one string that
 * write_settings_json owns, so the order of the calls is the order of the text.
 */
#include "settings_store/settings_json_writer.h"

#include <charconv>
#include <cmath>

#include "language/number_text.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

void append_u_escape(std::string& out, unsigned unit) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u";
    // Takes the highest four bits first and always gives four digits, so 0x1F becomes 001f. Bits
    // above the lowest 16 would be lost, so callers pass one UTF-16 unit.
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(unit >> shift) & 0xF]);
}

void append_string(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_code_point(text, pos, cp)) {
        // Each continue goes on to the next code point; only characters without a short escape
        // reach the tests below.
        switch (cp) {
            case U'"': out += "\\\""; continue;
            case U'\\': out += "\\\\"; continue;
            case U'\n': out += "\\n"; continue;
            case U'\r': out += "\\r"; continue;
            case U'\t': out += "\\t"; continue;
            case U'\b': out += "\\b"; continue;
            case U'\f': out += "\\f"; continue;
            default: break;
        }
        if (cp >= 0x20 && cp < 0x7F) {
            out.push_back(static_cast<char>(cp));
        } else if (cp <= 0xFFFF) {
            append_u_escape(out, static_cast<unsigned>(cp));
        } else {
            const unsigned v = static_cast<unsigned>(cp) - 0x10000;
            append_u_escape(out, 0xD800 + (v >> 10));
            append_u_escape(out, 0xDC00 + (v & 0x3FF));
        }
    }
    out.push_back('"');
}

template <typename Int>
void append_integer(std::string& out, Int v) {
    char buf[32];
    // A 64-bit integer needs at most 20 characters, so the conversion cannot run out of room. It
    // writes no terminating zero; res.ptr marks the end.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void append_value(std::string& out, const Settings& value, int depth) {
    // At depth 1 members stand behind eight spaces and the closing bracket behind four.
    const std::string inner(static_cast<std::size_t>(depth + 1) * 4, ' ');
    const std::string outer(static_cast<std::size_t>(depth) * 4, ' ');
    switch (value.type()) {
        case Settings::value_t::object: {
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ",\n";
                first = false;
                out += inner;
                append_string(out, key);
                out += ": ";
                append_value(out, member, depth + 1);
            }
            out += "\n" + outer + "}";
            return;
        }
        case Settings::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ",\n";
                first = false;
                out += inner;
                append_value(out, item, depth + 1);
            }
            out += "\n" + outer + "]";
            return;
        }
        case Settings::value_t::string: append_string(out, value.get_ref<const std::string&>()); return;
        case Settings::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
        case Settings::value_t::number_integer: append_integer(out, value.get<std::int64_t>()); return;
        // Kept apart from the signed case, since a value above the signed 64-bit maximum would
        // come out negative there.
        case Settings::value_t::number_unsigned: append_integer(out, value.get<std::uint64_t>()); return;
        case Settings::value_t::number_float: {
            const double d = value.get<double>();
            out += std::isfinite(d) ? plain_number(d) : "null";
            return;
        }
        default: out += "null"; return;
    }
}

}  // namespace

std::string write_settings_json(const Settings& value) {
    std::string out;
    append_value(out, value, 0);
    return out;
}

}  // namespace tolvan
