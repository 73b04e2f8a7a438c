#include "language/bas_format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "language/errors.h"
#include "language/lang.h"
#include "language/line_encoder.h"
#include "language/support/token_bytes_support.h"

namespace tolvan {
namespace {

using test::D;
using test::describe;
using test::hex_bytes;
using test::I;
using test::T;

struct Record {
    int line;
    // Only the encoded statement: bas_file adds the address, the line number and the closing 00
    // itself.
    std::string token_bytes;
};

// A file as the writers lay it out: records from address 257, each pointing
// at the next, the end marker, and optionally the 1A padding.
std::string bas_file(const std::vector<Record>& records, std::size_t end_marker = 4, bool padded = false) {
    std::string data;
    for (const auto& r : records) {
        const std::size_t next = PROGRAM_RAM_BASE + data.size() + r.token_bytes.size() + BAS_RECORD_OVERHEAD;
        data += le16(static_cast<std::int64_t>(next));
        data += le16(r.line);
        data += r.token_bytes;
        data.push_back('\0');
    }
    data.append(end_marker, '\0');
    // The size field counts the records and the end marker, but neither the three header bytes nor
    // the padding, so it has to be taken before the padding is added.
    std::string file = "\xC2" + le16(static_cast<std::int64_t>(data.size())) + data;
    // The outer remainder keeps a file that already fills its last block from gaining a whole
    // block of padding. A 17-byte file gets 111 bytes and ends at 128.
    if (padded) file.append((BAS_PADDING_BLOCK - file.size() % BAS_PADDING_BLOCK) % BAS_PADDING_BLOCK, '\x1A');
    return file;
}

// One line 10 holding the given token bytes.
ParsedBasFile parse_line(std::string_view token_hex) { return parse_bas_bytes(bas_file({{10, hex_bytes(token_hex)}})); }

class BasReaderTest : public ::testing::Test {
protected:
    // The expected messages are English texts, so the language must be set before anything is
    // parsed.
    void SetUp() override { set_language("en"); }
};

TEST_F(BasReaderTest, EncodedNumberForms) {
    // The byte is signed: 0xFB is 251, and 251 - 256 gives -5.
    EXPECT_EQ(decode_short_constant(0xFB), -5);
    // The low byte comes first: 10 27 is 0x2710, or 10000. The next case, 0xFC18, has the top bit
    // set and so is 64536 - 65536 = -1000.
    EXPECT_EQ(decode_int_constant(0x10, 0x27), 10000);
    EXPECT_EQ(decode_int_constant(0x18, 0xFC), -1000);
    // The first byte is the exponent and the last holds the sign and the top of the mantissa. 0x40
    // stands for 0.5, and exponent 0x82 doubles it once to 1.0; 0x81 leaves 0.5. With 0x84 and
    // 0x50 it is 0.625 * 8 = 5.0. Setting the top bit of the last byte, as in 0xC0, makes the
    // number negative.
    EXPECT_EQ(decode_float_constant(0x82, 0, 0, 0, 0x40), 1.0);
    EXPECT_EQ(decode_float_constant(0x82, 0, 0, 0, 0xC0), -1.0);
    EXPECT_EQ(decode_float_constant(0x81, 0, 0, 0, 0x40), 0.5);
    EXPECT_EQ(decode_float_constant(0x84, 0, 0, 0, 0x50), 5.0);
    // Exponent 0 means zero whatever the mantissa bytes hold.
    EXPECT_EQ(decode_float_constant(0x00, 0x11, 0x22, 0x33, 0x44), 0.0);
    EXPECT_EQ(le16(0x1234), hex_bytes("34 12"));
    EXPECT_EQ(le16(65535), hex_bytes("FF FF"));
    // A value outside 0-65535 throws instead of wrapping, so an address or size that does not fit
    // cannot be written as a wrong one.
    EXPECT_THROW(le16(65536), OverflowError);
    EXPECT_THROW(le16(-1), OverflowError);
}

TEST_F(BasReaderTest, EmptyProgramsGiveNoLinesAndNoMessages) {
    // A size of zero, with or without padding after it, and end markers of four and of three zero
    // bytes all count as an empty program, not as damage.
    for (const std::string& file : {hex_bytes("C2 00 00"), hex_bytes("C2 00 00 1A 1A 1A"), hex_bytes("C2 04 00 00 00 00 00"),
                                   hex_bytes("C2 03 00 00 00 00")}) {
        const auto r = parse_bas_bytes(file);
        EXPECT_TRUE(r.lines_list.empty()) << test::to_hex(file);
        EXPECT_TRUE(r.parsing_errors.empty()) << test::to_hex(file);
    }
}

TEST_F(BasReaderTest, BadHeaders) {
    struct Case {
        std::string file;
        std::string message;
    };
    // The ID byte is checked before the length, so an empty file gets the ID message, with no
    // digits after 0x. The ID must be the very first byte: C2 in second place does not help. Once
    // it matches, both size bytes must be there.
    const Case cases[] = {
        {"MZ\x90", "Error: This is not a valid Tolvan BASIC file. Header ID byte is 0x4D, expected 0xC2."},
        {"", "Error: This is not a valid Tolvan BASIC file. Header ID byte is 0x, expected 0xC2."},
        {hex_bytes("0A C2 00 00"), "Error: This is not a valid Tolvan BASIC file. Header ID byte is 0x0A, expected 0xC2."},
        {hex_bytes("C2"), "Error: Incomplete file header, cannot continue."},
        {hex_bytes("C2 05"), "Error: Incomplete file header, cannot continue."},
    };
    for (const auto& c : cases) {
        const auto r = parse_bas_bytes(c.file);
        EXPECT_TRUE(r.lines_list.empty());
        EXPECT_EQ(r.parsing_errors, std::vector<std::string>{c.message}) << test::to_hex(c.file);
    }
}

TEST_F(BasReaderTest, ExampleFileFromTheImage) {
    // Two records of six bytes and a two-byte end marker make the size 0E, or 14. The first
    // record's address 0x0107 is 263, where the second one starts.
    std::string file = hex_bytes("C2 0E 00 07 01 0A 00 9F 00 0D 01 14 00 80 00 00 00");
    file.append(111, '\x1A');
    ASSERT_EQ(file.size(), 128u);
    const auto r = parse_bas_bytes(file);
    EXPECT_TRUE(r.parsing_errors.empty());
    ASSERT_EQ(r.lines_list.size(), 2u);
    EXPECT_EQ(r.lines_list[0].line_number, 10);
    EXPECT_EQ(r.lines_list[0].tokens, TokenList{T("BEEP")});
    // raw_line holds the token bytes alone, without the address, the line number or the closing
    // 00.
    EXPECT_EQ(r.lines_list[0].raw_line, hex_bytes("9F"));
    EXPECT_EQ(r.lines_list[1].line_number, 20);
    EXPECT_EQ(r.lines_list[1].tokens, TokenList{T("END")});
    EXPECT_EQ(r.lines_list[1].raw_line, hex_bytes("80"));
    // Ties the helper to the literal bytes above, so the tests that build their input with
    // bas_file rest on the same layout.
    EXPECT_EQ(bas_file({{10, hex_bytes("9F")}, {20, hex_bytes("80")}}, 2, true), file);

    // Written from the program lines: four-byte end marker, no padding.
    const auto plain = parse_bas_bytes(bas_file({{10, hex_bytes("9F")}, {20, hex_bytes("80")}}, 4, false));
    EXPECT_TRUE(plain.parsing_errors.empty());
    ASSERT_EQ(plain.lines_list.size(), 2u);
    // The length of the end marker and the padding must not change what is read.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(plain.lines_list[i].line_number, r.lines_list[i].line_number);
        EXPECT_EQ(plain.lines_list[i].tokens, r.lines_list[i].tokens);
        EXPECT_EQ(plain.lines_list[i].raw_line, r.lines_list[i].raw_line);
    }
}

TEST_F(BasReaderTest, RecordLayoutDamage) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<int> lines;
        std::vector<std::string> raw_hex;
        std::vector<std::string> errors;
    };
    // An address is followed only when it is plausible. In the second case 0x0107 leads to offset
    // 6, but the byte before it is 80 and not 00: the line is cut to 9F, the missing terminator is
    // reported and reading goes on at that address. In the short constant case the address 5 is
    // below the base, so the bytes are scanned: the 00 after 0E is its data, and only the next 00
    // ends the line.
    const Case cases[] = {
        {"address pointing back: ended at its first 00, reading goes on",
         hex_bytes("C2 16 00  07 01 0A 00 9F 00  01 01 14 00 80 00  13 01 1E 00 9F 00  00 00 00 00"), {10, 20, 30},
         {"9F", "80", "9F"}, {}},
        {"plausible address, no terminator before it", hex_bytes("C2 0A 00  07 01 0A 00 9F 80 00 00 00 00"), {10},
         {"9F"}, {"Error on line 10: Missing terminating null byte."}},
        {"no 00 at all", hex_bytes("C2 06 00  FF FF 0A 00 9F 96"), {10}, {"9F 96"},
         {"Error on line 10: Missing terminating null byte."}},
        {"address past the end", hex_bytes("C2 09 00  FF 00 0A 00 9F 00 00 00 00"), {10}, {"9F"}, {}},
        {"address below the base", hex_bytes("C2 09 00  05 00 0A 00 9F 00 00 00 00"), {10}, {"9F"}, {}},
        {"a 00 kept inside the token bytes where the address says", hex_bytes("C2 0B 00  09 01 0A 00 96 0E 00 00  00 00 00"),
         {10}, {"96 0E 00"}, {}},
        {"short program data", hex_bytes("C2 40 00  07 01 0A 00 9F 00  0D 01 14"), {10}, {"9F"},
         {"Warning: Unexpected end of file or corrupted data."}},
        {"equal line numbers are all kept", bas_file({{10, hex_bytes("9F")}, {10, hex_bytes("80")}}), {10, 10},
         {"9F", "80"}, {}},
        {"line 0 and 65535", bas_file({{0, hex_bytes("9F")}, {65535, ""}}), {0, 65535}, {"9F", ""}, {}},
        // Without a plausible address the line ends at its first 00 that is
        // not a data byte of an encoded number, read as the decoder reads.
        {"short constant 0", hex_bytes("C2 0A 00  05 00 0A 00 96 0E 00 00  00 00"), {10}, {"96 0E 00"}, {}},
        {"float constant 0.5", hex_bytes("C2 0E 00  05 00 0A 00 96 1C 81 00 00 00 40 00  00 00"), {10},
         {"96 1C 81 00 00 00 40"}, {}},
        {"int constant 256, then the next record", hex_bytes("C2 10 00  05 00 0A 00 0F 00 01 00  FF 00 14 00 9F 00  00 00"),
         {10, 20}, {"0F 00 01", "9F"}, {}},
        {"constant codes in a comment are text", hex_bytes("C2 09 00  05 00 0A 00 8F 0E 00  00 00"), {10}, {"8F 0E"}, {}},
        {"constant codes in a string are text", hex_bytes("C2 09 00  05 00 0A 00 22 0E 00  00 00"), {10}, {"22 0E"},
         {"Error on line 10: Unterminated string."}},
        {"the REM code inside DATA is a character", hex_bytes("C2 0B 00  05 00 0A 00 84 8F 0E 00 00  00 00"), {10},
         {"84 8F 0E 00"}, {}},
        {"a colon ends DATA", hex_bytes("C2 0C 00  05 00 0A 00 84 3A 8F 0E 00  00 00 00"), {10}, {"84 3A 8F 0E"}, {}},
        {"a constant cut short by the end of the data", hex_bytes("C2 08 00  05 00 0A 00 96 1C 81 00"), {10},
         {"96 1C 81 00"},
         {"Error on line 10: Missing terminating null byte.", "Error on line 10: Incomplete data for float constant."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = parse_bas_bytes(c.file);
        std::vector<int> lines;
        std::vector<std::string> raw;
        for (const auto& l : r.lines_list) {
            lines.push_back(static_cast<int>(*l.line_number));
            // A line without raw bytes shows up as 3F, which no case expects, so it fails the
            // comparison.
            raw.push_back(test::to_hex(l.raw_line.value_or("?")));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(raw, c.raw_hex);
        // The order counts too: for the constant cut short, the missing terminator is reported
        // before the incomplete number.
        EXPECT_EQ(r.parsing_errors, c.errors);
    }
}

// The token list of line 10 and the messages, for the token bytes given.
TEST_F(BasReaderTest, TokenBytes) {
    struct Case {
        const char* token_hex;
        TokenList tokens;
        // A message does not empty the line: the tokens read before the fault are still expected.
        std::vector<std::string> errors;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // What a code means depends on where it stands: 96 is PRINT in a statement but a letter in a
    // string, in DATA and after REM. A number too large for 64 bits keeps its digits as text. TAB
    // and SPC gain a missing opening bracket if a closing one follows before the colon, so AF 35
    // 29 gets one and AF 35 3A 29 does not. Two comparison codes join in either order, but two
    // equals signs stay apart. After DF digits are hexadecimal, 31 30 giving 16, unless a point
    // makes them a decimal number.
    const Case cases[] = {
        {"96 20 22 48 49 22", {T("PRINT"), T("\"HI\"")}, {}},
        {"96 20 22 48 49", {T("PRINT"), T("\"HI")}, {"Error on line 10: Unterminated string."}},
        {"22 96 22 3B 22 22", {T("\"ů\""), T(";"), T("\"\"")}, {}},
        {"0E FB", {I(-5)}, {}},
        {"0F 10 27", {I(10000)}, {}},
        {"1C 82 00 00 00 40", {D(1.0)}, {}},
        {"1C 00 12 34 56 78", {D(0.0)}, {}},
        {"96 0F 10", {T("PRINT")}, {"Error on line 10: Incomplete data for int constant."}},
        {"1C 82 00 00 00", {}, {"Error on line 10: Incomplete data for float constant."}},
        {"96 20 0E", {T("PRINT")}, {"Error on line 10: Incomplete data for short constant."}},
        {"31 45 2D 33", {D(0.001)}, {}},
        {"31 45 41 2D 33", {T("1EA"), T("-"), I(3)}, {}},
        {"20 32 2E 35 65 2B 31 30", {D(2.5e10)}, {}},
        {"31 45 2B 41", {T("1E"), T("+"), T("A")}, {}},
        {"31 30 30", {I(100)}, {}},
        {"30 30 37", {I(7)}, {}},
        {"2E 35", {D(0.5)}, {}},
        {"31 2E", {T("1.")}, {}},
        {"39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39 39", {Token{IntToken{0, "99999999999999999999"}}}, {}},
        {"31 45 34 30 30", {D(inf)}, {}},
        {"41 20 42 09", {T("A B")}, {}},
        {"20 20 1D", {}, {}},
        {"41 FF", {T("A")}, {"Error on line 10: Unknown token code 0xFF."}},
        {"3C 3D", {T("<=")}, {}},
        {"3C 3E 3E 3D 3D", {T("<>"), T(">="), T("=")}, {}},
        {"C1 C0", {T("<=")}, {}},
        {"C0 C1", {T("<=")}, {}},
        {"BF C1", {T("<>")}, {}},
        {"C0 BF", {T(">=")}, {}},
        {"C0 C0", {T("="), T("=")}, {}},
        {"96 AF 35 29", {T("PRINT"), T("TAB"), T("("), I(5), T(")")}, {}},
        {"AF 28 35 29", {T("TAB"), T("("), I(5), T(")")}, {}},
        {"AF 35 3A 29", {T("TAB"), I(5), T(":"), T(")")}, {}},
        {"B1 41 29 3B B1 42 29", {T("SPC"), T("("), T("A"), T(")"), T(";"), T("SPC"), T("("), T("B"), T(")")}, {}},
        {"DF 31 30", {I(16)}, {}},
        {"DF 46 46", {I(255)}, {}},
        {"DF 31 41", {I(26)}, {}},
        {"DF 0E FB", {I(-5)}, {}},
        {"DF 31 2E 35", {T("%"), D(1.5)}, {}},
        {"DF 47", {T("%"), T("G")}, {}},
        {"DF 46 46 46 46 46 46 46 46 46 46 46 46 46 46 46 46", {Token{IntToken{0, "18446744073709551615"}}}, {}},
        {"84 31 2C 2D 35 2C 41 42", {T("DATA"), I(1), T(","), T("-5"), T(","), T("AB")}, {}},
        {"84 B9 35 2C B8 36", {T("DATA"), T("-"), I(5), T(","), T("+"), I(6)}, {}},
        {"84 20 41 80 42 2C 20 96", {T("DATA"), T("AČB"), T(","), T("ů")}, {}},
        {"84 31 3A 96 20 41", {T("DATA"), I(1), T(":"), T("PRINT"), T("A")}, {}},
        {"84 22 41 2C 42 22 2C 0E 05", {T("DATA"), T("\"A,B\""), T(","), I(5)}, {}},
        {"84 20 FF 31 FF", {T("DATA"), I(1)}, {}},
        {"84 31 2C 0F 01", {T("DATA"), I(1), T(",")}, {"Error on line 10: Incomplete data for int constant."}},
        {"8F 20 41 3A 42", {T("REM"), T(" A:B")}, {}},
        {"8F 96 22", {T("REM"), T("ů\"")}, {}},
        {"8F", {T("REM")}, {}},
        {"EC 96", {T("PRINT")}, {"Error on line 10: Unknown token code 0xEC."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token_hex);
        // The record's address marks the end of the line, so a constant cut short cannot take the
        // closing 00 as its data.
        const auto r = parse_line(c.token_hex);
        ASSERT_EQ(r.lines_list.size(), 1u);
        EXPECT_EQ(r.lines_list[0].tokens, c.tokens) << describe(r.lines_list[0].tokens);
        // The stored bytes are kept as they came, even those that gave no token or only a message.
        EXPECT_EQ(r.lines_list[0].raw_line, hex_bytes(c.token_hex));
        EXPECT_EQ(r.parsing_errors, c.errors);
    }
}

TEST_F(BasReaderTest, ZeroByteInsideALineIsKeptAsAWord) {
    // The record's address says where the line ends, so the 00 is a byte of it.
    const auto r = parse_line("41 20 00 42");
    ASSERT_EQ(r.lines_list.size(), 1u);
    // The explicit length of 4 is needed: without it the text would end at the zero byte and the B
    // would be lost.
    EXPECT_EQ(r.lines_list[0].tokens, (TokenList{Token{std::string("A \0B", 4)}})) << describe(r.lines_list[0].tokens);
}

TEST_F(BasReaderTest, UnsupportedWordsAreReportedOncePerLine) {
    const auto r = parse_bas_bytes(bas_file({
        {10, hex_bytes("9E 20 31 3A 93")},        // CALL 1:EXIT
        {20, hex_bytes("96 20 31 3A 9E 20 32")},  // PRINT 1:CALL 2
        {30, hex_bytes("96 20 9E")},              // CALL in the middle of a statement
        {40, hex_bytes("31 20 9E")},              // a number leaves the statement start open
        {50, hex_bytes("8F 20 43 41 4C 4C")},     // REM CALL
        {60, hex_bytes("B6")},                    // ERROR
        {70, hex_bytes("63 61 6C 6C 20 35")},     // call 5, as letters
        {80, hex_bytes("20 3A 20 A1")},           // :SYSTEM is supported
    }));
    EXPECT_EQ(r.parsing_errors,
              (std::vector<std::string>{"Unsupported command on line 10", "Unsupported command on line 20",
                                        "Unsupported command on line 40", "Unsupported command on line 60"}));
}

TEST_F(BasReaderTest, MessagesComeInTheOrderMet) {
    const auto r = parse_bas_bytes(hex_bytes("C2 20 00  08 01 0A 00 9E EC 80  11 01 14 00 96 20 22 41 00  00 00"));
    EXPECT_EQ(r.parsing_errors,
              (std::vector<std::string>{"Warning: Unexpected end of file or corrupted data.",
                                        "Error on line 10: Missing terminating null byte.",
                                        "Error on line 10: Unknown token code 0xEC.",
                                        "Error on line 20: Unterminated string.", "Unsupported command on line 10"}));
    ASSERT_EQ(r.lines_list.size(), 2u);
    EXPECT_EQ(r.lines_list[0].tokens, TokenList{T("CALL")});
}

// Lines stored with the line encoder read back from a file as the same
// tokens, with the stored bytes as raw_line.
TEST_F(BasReaderTest, EncodedLinesReadBackUnchanged) {
    const std::vector<std::pair<int, TokenList>> program = {
        {10, {T("PRINT"), T("\"Dobrý den\""), T(";"), T("A"), T("("), I(1), T(")")}},
        {20, {T("FOR"), T("I"), T("="), I(1), T("TO"), I(10), T("STEP"), D(0.5)}},
        {30, {T("IF"), T("A"), T("<>"), T("B"), T("THEN"), I(20)}},
        {40, {T("DATA"), I(1), T(","), T("\"X\""), T(","), D(3.5), T(":"), T("READ"), T("A")}},
        {50, {T("PRINT"), T("TAB"), T("("), I(5), T(")"), T(";"), T("X"), T("="), D(1e-05)}},
        {60, {T("REM"), T(" ěščřžýáíé")}},
        {65535, {}},
    };
    std::vector<Record> records;
    // The encoder supplies the bytes, so this test fails if the encoder and the reader stop
    // agreeing on a code.
    for (const auto& [number, tokens] : program) records.push_back({number, tokenize_line_tokens_to_bytes(tokens)});
    // Both layouts are read: the four-byte end marker without padding and the two-byte one with
    // it.
    for (const bool padded : {false, true}) {
        const auto r = parse_bas_bytes(bas_file(records, padded ? 2 : 4, padded));
        EXPECT_TRUE(r.parsing_errors.empty());
        ASSERT_EQ(r.lines_list.size(), program.size());
        for (std::size_t i = 0; i < program.size(); ++i) {
            EXPECT_EQ(r.lines_list[i].line_number, program[i].first);
            EXPECT_EQ(r.lines_list[i].tokens, program[i].second) << describe(r.lines_list[i].tokens);
            // Comparing tokens alone would miss bytes that were changed on the way but still
            // decode to the same words.
            EXPECT_EQ(r.lines_list[i].raw_line, records[i].token_bytes);
        }
    }
}

TEST_F(BasReaderTest, ReadsFilesAndPassesOpenErrorsOn) {
    // The process number keeps test runs at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("tolvan-bas-" + std::to_string(::getpid()) + ".bas");
    {
        // The stream lives in its own block so that it is closed, and its bytes are written out,
        // before the file is read.
        std::ofstream out(path, std::ios::binary);
        out << bas_file({{10, hex_bytes("9F")}}, 2, true);
    }
    const auto r = parse_bas_file(path);
    // Removed before the checks, so a failed assertion leaves no file behind; the last check also
    // needs the path to be missing.
    std::filesystem::remove(path);
    ASSERT_EQ(r.lines_list.size(), 1u);
    EXPECT_EQ(r.lines_list[0].tokens, TokenList{T("BEEP")});
    EXPECT_TRUE(r.parsing_errors.empty());
    // A file that cannot be opened is an exception and not an entry in parsing_errors, so callers
    // have to handle both.
    EXPECT_THROW(parse_bas_file(path), std::system_error);
}

}  // namespace
}  // namespace tolvan
