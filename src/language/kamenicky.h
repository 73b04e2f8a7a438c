#pragma once
// The Kamenicky code page (KEYBCS2): the byte form of text inside tokenized
// programs. Bytes 0x00-0x7F are ASCII; the table gives the upper half.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// Index = byte - 0x80.
extern const std::array<char32_t, 128> KAMENICKY_TO_UNICODE;

// The inverse of KAMENICKY_TO_UNICODE: the byte of a character from the
// upper half, or none when the code page lacks it (ASCII is not in it).
std::optional<std::uint8_t> unicode_to_kamenicky(char32_t ch);

// Code-page bytes to text (UTF-8), one character per byte.
std::string kamenicky_to_utf8(std::string_view bytes);
// Text (UTF-8) to code-page bytes, one byte per character; a character the
// code page lacks, and every byte of ill-formed UTF-8, becomes '?'.
std::string utf8_to_kamenicky(std::string_view text);

}  // namespace tolvan
