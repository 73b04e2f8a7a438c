#pragma once
// The tokenized program format (.bas files and the program image): the
// constants of its bytes, the three encoded number forms, and the file
// reader.
//
// File: C2, a 16-bit little-endian length L, then L bytes laid out as if
// they stood in memory from PROGRAM_RAM_BASE: line records
// [next-line address][line number][token bytes][00] and an end marker of
// zero bytes. Padding with 1A after the L bytes is ignored by readers.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/token.h"
#include "language/token_tables.h"

namespace tolvan {

inline constexpr std::uint8_t BAS_FILE_ID = 0xC2;
inline constexpr std::size_t BAS_HEADER_SIZE = 3;
inline constexpr std::size_t BAS_RECORD_HEADER_SIZE = 4;
// A record is its token bytes plus this many bytes (header and terminator).
inline constexpr std::size_t BAS_RECORD_OVERHEAD = 5;
inline constexpr std::uint8_t BAS_LINE_TERMINATOR = 0x00;
inline constexpr std::uint8_t BAS_PADDING_BYTE = 0x1A;
inline constexpr std::size_t BAS_PADDING_BLOCK = 128;

// Token bytes with a meaning of their own.
inline constexpr std::uint8_t SHORT_CONSTANT_CODE = 0x0E;  // + 1 byte, signed 8-bit
inline constexpr std::uint8_t INT_CONSTANT_CODE = 0x0F;    // + 2 bytes, signed 16-bit
inline constexpr std::uint8_t FLOAT_CONSTANT_CODE = 0x1C;  // + exponent byte and 32-bit mantissa
inline constexpr std::uint8_t QUOTE_BYTE = 0x22;
inline constexpr std::uint8_t COLON_BYTE = 0x3A;
inline constexpr std::uint8_t COMMA_BYTE = 0x2C;
inline constexpr std::uint8_t DATA_CODE = 0x84;
inline constexpr std::uint8_t REM_CODE = 0x8F;
inline constexpr std::uint8_t PLUS_CODE = 0xB8;
inline constexpr std::uint8_t MINUS_CODE = 0xB9;

// The bytes of ( ) * + , - / : ; < = >, which end a word.
bool is_separator_byte(std::uint8_t b);

// The encoded number forms, from their data bytes.
std::int64_t decode_short_constant(std::uint8_t b);
std::int64_t decode_int_constant(std::uint8_t b0, std::uint8_t b1);
// e = exponent byte, m0..m3 = mantissa, low byte first; e == 0 is 0.0.
double decode_float_constant(std::uint8_t e, std::uint8_t m0, std::uint8_t m1, std::uint8_t m2, std::uint8_t m3);

// n as two bytes, low byte first. OverflowError outside 0-65535.
std::string le16(std::int64_t n);

// Whole-text match of the number pattern of token bytes: digits with an
// optional fraction and an optional exponent, no sign.
bool matches_number_pattern(std::string_view text);
// The number token of a text matching the pattern: a double when it holds a
// point or an exponent, else an integer (exact digits when it exceeds 64
// bits). None when the text does not match.
std::optional<Token> number_token_from_text(std::string_view text);

struct ParsedBasFile {
    std::vector<TolvanBasicLine> lines_list;
    std::vector<std::string> parsing_errors;  // translated, in the order met
};

// Reads a tokenized program file. Damage inside the program becomes
// messages; failures to open or read the file throw std::system_error.
ParsedBasFile parse_bas_file(const std::filesystem::path& filename);
// The same reading from the bytes of a whole file.
ParsedBasFile parse_bas_bytes(std::string_view file_bytes);

}  // namespace tolvan
