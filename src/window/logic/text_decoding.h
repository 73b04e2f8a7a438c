#pragma once
// Downloaded instruction texts as text: the encoding is guessed from the
// bytes (UTF-8, UTF-16 with a byte-order mark, the old machine's Kamenicky
// code page, Windows-1250, Latin-1), then the old machine's line ends and
// control bytes are normalised. Pure functions; the results are UTF-8.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// Bytes whose presence anywhere selects the Kamenicky code page: Czech and
// Slovak letters there (Č Ď Ť ě Ĺ Á ž Ž ů Š Ř ť ň Ů ř).
inline constexpr std::array<std::uint8_t, 15> KAMENICKY_INDICATOR_BYTES = {
    0x80, 0x85, 0x86, 0x88, 0x8A, 0x8F, 0x91, 0x92, 0x96, 0x9B, 0x9E, 0x9F, 0xA4, 0xA6, 0xA9};

// One character per byte: ASCII below 128, the code page's letter above.
std::string decode_kamenicky_bytes(std::string_view raw_bytes);

// Strict Windows-1250, or none when a byte is unassigned there (0x81, 0x83,
// 0x88, 0x90, 0x98).
std::optional<std::string> decode_windows_1250(std::string_view raw_bytes);

// UTF-16 in the given byte order, the byte-order mark kept as U+FEFF; a lone
// surrogate or an odd last byte becomes U+FFFD.
std::string decode_utf16(std::string_view raw_bytes, bool big_endian);

// Strict UTF-8 as it stands; else a BOM-led UTF-16; else Kamenicky when an
// indicator byte occurs; else strict Windows-1250; else Latin-1. Never fails.
std::string detect_and_decode_text(std::string_view raw_bytes);

// 0x18 (the games' sentence separator) becomes a blank, the 0x1A padding
// goes, then CR LF and CR alone become LF; so CR 0x1A LF is one LF.
std::string fix_newlines(std::string_view text);

}  // namespace tolvan
