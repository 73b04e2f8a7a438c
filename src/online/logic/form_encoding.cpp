/*
 * Escapes form fields byte by byte and joins them into one request body, so that the "=" and "&"
 * it puts in are the only bare ones.
 */
#include "online/logic/form_encoding.h"

namespace tolvan {

std::string form_encode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, as a negative char shifted right would index outside hex.
        const auto b = static_cast<unsigned char>(ch);
        const bool kept = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                          b == '_' || b == '.' || b == '-' || b == '~';
        if (kept) {
            out += ch;
        } else if (b == ' ') {
            out += '+';
        } else {
            // In UTF-8 é is the two bytes C3 A9 and comes out as %C3%A9.
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

std::string form_body(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += form_encode(name);
        body += '=';
        body += form_encode(value);
    }
    return body;
}

}  // namespace tolvan
