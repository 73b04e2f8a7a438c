/*
 * Converts between raw bytes and spaced hexadecimal text, and renders token lists for failure
 * messages.
 */
#include "language/support/token_bytes_support.h"

#include <charconv>

namespace tolvan::test {

// Spaces are skipped between bytes, but each byte must be exactly two hex digits, since the parser
// is always handed a range of two characters.
std::string hex_bytes(std::string_view hex) {
    std::string out;
    std::size_t i = 0;
    while (i < hex.size()) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        unsigned v = 0;
        std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        out.push_back(static_cast<char>(v));
        i += 2;
    }
    return out;
}

std::string to_hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        // Plain char may be signed; without the cast, 0x96 could shift to a negative index into
        // digits.
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

std::string describe(const TokenList& tokens) {
    std::string out = "[";
    for (const auto& t : tokens) {
        // The opening bracket is already in place, so a length over one means an earlier token was
        // written.
        if (out.size() > 1) out += ", ";
        if (const auto* s = std::get_if<std::string>(&t)) {
            out += "text \"" + *s + "\"";
        } else if (const auto* i = std::get_if<IntToken>(&t)) {
            // An integer too big for value carries its digits as text.
            out += "int " + (i->is_big() ? i->digits : std::to_string(i->value));
        } else {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(t));
            // to_chars writes no terminating zero, so r.ptr marks the end of the text.
            out += "double " + std::string(buf, r.ptr);
        }
    }
    return out + "]";
}

}  // namespace tolvan::test
