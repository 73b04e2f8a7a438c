/*
 * Converts text between UTF-8 and the Kamenicky code page. Bytes below 0x80 pass unchanged both
 * ways; the upper half goes through KAMENICKY_TO_UNICODE when reading and through a sorted reverse
 * table, derived from it on first use, when writing. A change to the one table therefore changes
 * both directions.
 */
#include "language/kamenicky.h"

#include <algorithm>
#include <utility>

#include "language/unicode_text.h"

namespace tolvan {

// The position is the meaning: the first entry belongs to byte 0x80 and the last, 0x00A0, to byte
// 0xFF. An entry put in or taken out in the middle shifts all bytes after it.
const std::array<char32_t, 128> KAMENICKY_TO_UNICODE = {
    // 0x80
    0x010C, 0x00FC, 0x00E9, 0x010F, 0x00E4, 0x010E, 0x0164, 0x010D,
    0x011B, 0x011A, 0x0139, 0x00CD, 0x013E, 0x013A, 0x00C4, 0x00C1,
    // 0x90
    0x00C9, 0x017E, 0x017D, 0x00F4, 0x00F6, 0x00D3, 0x016F, 0x00DA,
    0x00FD, 0x00D6, 0x00DC, 0x0160, 0x013D, 0x00DD, 0x0158, 0x0165,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0148, 0x0147, 0x016E, 0x00D4,
    0x0161, 0x0159, 0x0155, 0x0154, 0x00BC, 0x00A7, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

namespace {

// (character, byte) sorted by character, built once from the table.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 128>;

// Initialisation of a local static is thread-safe, so the first callers may come from several
// threads at once.
const ReverseTable& reverse_table() {
    static const ReverseTable table = [] {
        ReverseTable t{};
        for (std::size_t i = 0; i < 128; ++i) t[i] = {KAMENICKY_TO_UNICODE[i], static_cast<std::uint8_t>(0x80 + i)};
        // Pairs compare by character first, which gives the order the binary search in
        // unicode_to_kamenicky needs.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

std::optional<std::uint8_t> unicode_to_kamenicky(char32_t ch) {
    const auto& t = reverse_table();
    auto it = std::lower_bound(t.begin(), t.end(), ch, [](const auto& e, char32_t c) { return e.first < c; });
    // lower_bound stops at the first entry not below the character, so equality must still be
    // checked. 0x00D1 is not in the table: the search lands on 0x00D3 and the answer is none.
    if (it != t.end() && it->first == ch) return it->second;
    return std::nullopt;
}

std::string kamenicky_to_utf8(std::string_view bytes) {
    std::string out;
    // Only a size hint: accented letters take two bytes in UTF-8, but the box-drawing characters
    // take three.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            append_utf8(out, KAMENICKY_TO_UNICODE[b - 0x80]);
    }
    return out;
}

std::string utf8_to_kamenicky(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        auto cp = decode_utf8(text, i);
        if (cp && *cp < 0x80) {
            // ASCII is handled before the lookup because the reverse table holds only the upper
            // half; without this branch plain letters would come out as "?".
            out.push_back(static_cast<char>(*cp));
        } else if (auto b = cp ? unicode_to_kamenicky(*cp) : std::nullopt) {
            out.push_back(static_cast<char>(*b));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

}  // namespace tolvan
