/*
 * Expands percent placeholders in one left-to-right scan that copies ordinary text and asks a
 * converter for the text of each argument. The two public overloads differ only in which pointer
 * of the source record they set, so one call reads either named or positional arguments, and a
 * placeholder of the other style stays as written. When a placeholder yields no text, its percent
 * sign is copied and the scan goes on with the next character. Positional arguments are used up in
 * order through a cursor that lives for one call.
 */
#include "language/message_format.h"

#include <cmath>
#include <optional>

#include "language/number_text.h"

namespace tolvan {
namespace {

// Writes a sign and a magnitude, not two's complement: -255 gives "-FF".
std::string hex_text(std::int64_t v) {
    const bool negative = v < 0;
    // Negating after the cast to unsigned keeps the smallest int64 well defined, since its
    // magnitude 2^63 has no signed counterpart.
    std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits;
    // The body runs once even for zero, so 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[mag % 16]);
        mag /= 16;
    } while (mag);
    return negative ? "-" + digits : digits;
}

// The text of one argument for one conversion; nothing when the argument
// does not suit it (the placeholder is then kept as written).
std::optional<std::string> convert(const MessageArg& arg, char type) {
    switch (type) {
        case 's':
            if (auto s = std::get_if<std::string>(&arg)) return *s;
            if (auto i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
            return plain_number(std::get<double>(arg));
        case 'd':
        case 'i':
            if (auto i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
            if (auto d = std::get_if<double>(&arg)) {
                if (!std::isfinite(*d)) return std::nullopt;
                // Cutting toward zero first makes 2.9 print as 2. -0.5 becomes minus zero, which
                // display_number writes as "0".
                return display_number(std::trunc(*d));
            }
            return std::nullopt;
        case 'X':
        case 'x': {
            std::optional<std::string> text;
            if (auto i = std::get_if<std::int64_t>(&arg)) {
                text = hex_text(*i);
            } else if (auto d = std::get_if<double>(&arg)) {
                const double t = std::trunc(*d);
                // The upper bound is exclusive because 2^63 is a double but not an int64, and
                // casting it would be undefined.
                if (std::isfinite(t) && t >= -9223372036854775808.0 && t < 9223372036854775808.0)
                    text = hex_text(static_cast<std::int64_t>(t));
            }
            if (text && type == 'x')
                for (char& c : *text)
                    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
            return text;
        }
        default:
            return std::nullopt;
    }
}

// Must name the same letters as the switch in convert; a letter missing here never reaches it.
bool is_conversion(char c) { return c == 's' || c == 'd' || c == 'i' || c == 'X' || c == 'x'; }

// Named lookup or next positional argument.
struct Source {
    const NamedArgs* named = nullptr;
    const std::vector<MessageArg>* positional = nullptr;
    // Moves on even when a conversion fails: "%d %s" with the text "a" and then 5 gives "%d 5".
    std::size_t next = 0;
};

std::string format(std::string_view fmt, Source& src) {
    std::string out;
    out.reserve(fmt.size() + 16);
    std::size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // %(name)t
        if (i + 1 < fmt.size() && fmt[i + 1] == '(') {
            const std::size_t close = fmt.find(')', i + 2);
            if (close != std::string_view::npos && close + 1 < fmt.size() && is_conversion(fmt[close + 1]) &&
                src.named) {
                const std::string_view name = fmt.substr(i + 2, close - i - 2);
                // The first entry with the name decides; a later duplicate is not tried even if
                // this one does not convert.
                for (const auto& [key, value] : *src.named) {
                    if (key != name) continue;
                    if (auto text = convert(value, fmt[close + 1])) {
                        out += *text;
                        i = close + 2;
                    }
                    break;
                }
                // i equals close + 2 only after a successful conversion. A missing name or an
                // unsuitable value falls through to the literal percent sign.
                if (i == close + 2) continue;
            }
            out.push_back('%');
            ++i;
            continue;
        }
        // %t
        if (i + 1 < fmt.size() && is_conversion(fmt[i + 1]) && src.positional &&
            src.next < src.positional->size()) {
            // The argument belongs to this placeholder even when it does not suit it.
            if (auto text = convert((*src.positional)[src.next++], fmt[i + 1])) {
                out += *text;
                i += 2;
                continue;
            }
        }
        out.push_back('%');
        ++i;
    }
    return out;
}

}  // namespace

std::string format_message(std::string_view fmt, const NamedArgs& named) {
    Source src;
    src.named = &named;
    return format(fmt, src);
}

std::string format_message(std::string_view fmt, const std::vector<MessageArg>& positional) {
    Source src;
    src.positional = &positional;
    return format(fmt, src);
}

std::string ending_its_line(std::string text) {
    if (text.empty() || text.back() != '\n') text.push_back('\n');
    return text;
}

}  // namespace tolvan
