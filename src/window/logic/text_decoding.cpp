/*
 * Turns bytes of unknown encoding into UTF-8 by trying the strict readings first and ending with
 * one that takes any byte. The single-byte code pages share one decoder, driven by tables that are
 * built on first use and only read afterwards. UTF-16 is decoded unit by unit. Line ends are fixed
 * in a separate step on the UTF-8 result, where a byte below 0x80 is a whole character and can be
 * tested alone.
 */
#include "window/logic/text_decoding.h"

#include "language/kamenicky.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

// Zero can mark a gap because no byte from 0x80 up stands for U+0000 in the table below.
constexpr char32_t kUnassigned = 0;

// Windows-1250 from 0x80; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 128> WINDOWS_1250 = {
    // 0x80
    0x20AC, kUnassigned, 0x201A, kUnassigned, 0x201E, 0x2026, 0x2020, 0x2021,
    kUnassigned, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    // 0x90
    kUnassigned, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    kUnassigned, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    // 0xA0
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    // 0xB0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    // 0xC0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    // 0xD0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    // 0xE0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    // 0xF0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Byte to its UTF-8 bytes (at most three here), built once, so that
// decoding a large text is a short copy per byte into a buffer sized once.
struct ByteTable {
    // Places past a character's length stay zero; decode_with copies them too and then writes over
    // them.
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
};

// `upper` holds the code points for bytes 0x80 to 0xFF. Each must lie below 0x10000, or its UTF-8
// would not fit the three places of a row. With WINDOWS_1250, byte 0x8A is index 10, U+0160,
// stored as 0xC5 0xA0 with length 2.
ByteTable make_table(const std::array<char32_t, 128>& upper) {
    ByteTable table;
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : upper[b - 0x80];
        const std::string utf8 = utf8_from_code_point(cp);
        table.length[b] = static_cast<std::uint8_t>(utf8.size());
        for (std::size_t k = 0; k < utf8.size(); ++k) table.bytes[b][k] = utf8[k];
    }
    return table;
}

std::string decode_with(const ByteTable& table, std::string_view raw_bytes) {
    // The worst case, three bytes for each input byte, is reserved up front, so the loop can store
    // three bytes each time without a bounds check.
    std::string out(raw_bytes.size() * 3, '\0');
    char* w = out.data();
    for (const char c : raw_bytes) {
        const auto b = static_cast<unsigned char>(c);
        const auto& utf8 = table.bytes[b];
        w[0] = utf8[0];
        w[1] = utf8[1];
        w[2] = utf8[2];
        // Moves on by the real length only, so the next character overwrites the surplus bytes;
        // the resize below cuts off the rest.
        w += table.length[b];
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

const ByteTable& kamenicky_table() {
    // A local static is initialised once even when several threads arrive together, and the
    // reference stays valid afterwards.
    static const ByteTable table = make_table(KAMENICKY_TO_UNICODE);
    return table;
}

const ByteTable& windows_1250_table() {
    static const ByteTable table = make_table(WINDOWS_1250);
    return table;
}

const ByteTable& latin_1_table() {
    static const ByteTable table = [] {
        std::array<char32_t, 128> upper{};
        // In Latin-1 the byte is the code point, so no byte is without a character and this table
        // can serve as the last resort.
        for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = static_cast<char32_t>(0x80 + i);
        return make_table(upper);
    }();
    return table;
}

// Which byte values occur: one pass over the bytes.
std::array<bool, 256> bytes_present(std::string_view raw_bytes) {
    std::array<bool, 256> present{};
    for (const char c : raw_bytes) present[static_cast<unsigned char>(c)] = true;
    return present;
}

}  // namespace

std::string decode_kamenicky_bytes(std::string_view raw_bytes) { return decode_with(kamenicky_table(), raw_bytes); }

std::optional<std::string> decode_windows_1250(std::string_view raw_bytes) {
    const std::array<bool, 256> present = bytes_present(raw_bytes);
    // A single unassigned byte rejects the whole text, before anything is decoded. Empty input
    // passes and gives an empty string, not none.
    for (std::size_t b = 0x80; b < 0x100; ++b) {
        if (present[b] && WINDOWS_1250[b - 0x80] == kUnassigned) return std::nullopt;
    }
    return decode_with(windows_1250_table(), raw_bytes);
}

std::string decode_utf16(std::string_view raw_bytes, bool big_endian) {
    // An odd last byte is not counted as a unit; it is answered after the loop.
    const std::size_t units = raw_bytes.size() / 2;
    auto unit_at = [&](std::size_t i) -> char32_t {
        // The bytes 0x0C 0x01 give hi 0x01 and lo 0x0C in little-endian order, so U+010C.
        const auto hi = static_cast<unsigned char>(raw_bytes[2 * i + (big_endian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(raw_bytes[2 * i + (big_endian ? 1 : 0)]);
        return static_cast<char32_t>((hi << 8) | lo);
    };
    std::string out;
    // A two-byte unit takes at most three bytes in UTF-8, hence one and a half times the input; a
    // surrogate pair stays at four.
    out.reserve(raw_bytes.size() + raw_bytes.size() / 2);
    std::size_t i = 0;
    while (i < units) {
        const char32_t u = unit_at(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units) {
                // A high surrogate cut off by the end: one U+FFFD for it and
                // an odd byte after it.
                append_utf8(out, 0xFFFD);
                return out;
            }
            const char32_t next = unit_at(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // U+1F600.
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
            } else {
                // Only the high surrogate is used up, so the next unit is read again by itself:
                // 0xD83D 0x0041 gives U+FFFD and "A".
                append_utf8(out, 0xFFFD);
                i += 1;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            append_utf8(out, 0xFFFD);
            i += 1;
        } else {
            append_utf8(out, u);
            i += 1;
        }
    }
    if (raw_bytes.size() % 2 != 0) append_utf8(out, 0xFFFD);
    return out;
}

std::string detect_and_decode_text(std::string_view raw_bytes) {
    // Testing UTF-8 first takes nothing from UTF-16 with a mark, because 0xFE and 0xFF never occur
    // in valid UTF-8.
    if (is_valid_utf8(raw_bytes)) return std::string(raw_bytes);
    if (raw_bytes.substr(0, 2) == "\xFF\xFE") return decode_utf16(raw_bytes, false);
    if (raw_bytes.substr(0, 2) == "\xFE\xFF") return decode_utf16(raw_bytes, true);
    const std::array<bool, 256> present = bytes_present(raw_bytes);
    // The indicators go before Windows-1250 even where that page has a letter for the byte too,
    // such as 0x8A; in the other order such a text would never be read as Kamenicky.
    for (const std::uint8_t b : KAMENICKY_INDICATOR_BYTES) {
        if (present[b]) return decode_kamenicky_bytes(raw_bytes);
    }
    if (auto text = decode_windows_1250(raw_bytes)) return std::move(*text);
    // Reached only when 0x81, 0x83, 0x90 or 0x98 occurs; the fifth gap of Windows-1250, 0x88, is
    // an indicator and was dealt with above.
    return decode_with(latin_1_table(), raw_bytes);
}

std::string fix_newlines(std::string_view text) {
    // No step writes more than one byte for a byte read, so the input's size is enough.
    std::string out(text.size(), '\0');
    char* w = out.data();
    // A CR was just written as LF: an LF after it (0x1A between them being
    // gone already) belongs to the same line end.
    bool after_cr = false;
    for (const char c : text) {
        // The characters treated below all lie at or under 0x1A, so one test passes ordinary text.
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // miss this path.
        if (static_cast<unsigned char>(c) > '\x1A') {
            *w++ = c;
            after_cr = false;
            continue;
        }
        switch (c) {
            // Leaves after_cr as it is, so that padding between CR and LF does not split one line
            // end into two.
            case '\x1A':
                break;
            case '\x18':
                *w++ = ' ';
                after_cr = false;
                break;
            case '\r':
                *w++ = '\n';
                after_cr = true;
                break;
            case '\n':
                // Only the first LF after a CR is dropped: CR LF LF gives two line ends.
                if (!after_cr) *w++ = '\n';
                after_cr = false;
                break;
            default:
                *w++ = c;
                after_cr = false;
        }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

}  // namespace tolvan
