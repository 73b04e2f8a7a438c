// The program image in memory, the read-back after a POKE, the .bas bytes
// written both ways, and the DATA pre-pass.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/bas_format.h"
#include "language/bas_writer.h"
#include "language/basic_line.h"
#include "language/errors.h"
#include "language/lang.h"
#include "language/memory_map.h"
#include "language/program_image.h"

namespace tolvan {
namespace {

// Taking ints lets a test list byte values above 127 and zero bytes; a plain string literal
// converted to std::string would stop at its first zero.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Each test gets a new fixture object and so its own host, interpreter and memory; nothing a test
// pokes or loads carries over into the next one.
class ProgramImageTest : public ::testing::Test {
protected:
    // The tests compare message texts such as the "too large" error, so the language has to be
    // fixed before the body runs.
    void SetUp() override { set_language("en"); }
    TolvanInterpreter& interp() { return host.interp(); }
    MemoryMap& memory() { return *host.memory(); }
    // The end address is excluded, which matches program_ram_end_exclusive: passing that value as
    // the end covers the whole image including its end marker.
    std::string peek_range(std::int64_t from, std::int64_t to) {
        std::string out;
        for (std::int64_t a = from; a < to; ++a) out.push_back(static_cast<char>(memory().peek(a)));
        return out;
    }
    // The token list stays empty and the raw bytes become the record's content as they are, so a
    // test can pick a record's size to the byte without encoding real statements.
    TolvanBasicLine raw_line(std::int64_t number, std::string raw) {
        return TolvanBasicLine(number, TokenList{}, std::move(raw));
    }
    test::TestHost host;
};

TEST_F(ProgramImageTest, TheImageHoldsOneRecordPerLineAndAnEndMarker) {
    interp().load_program(text_to_lines("10 PRINT"));
    // Words are stored low byte first. 07 01 is the next record's address, 263; 0A 00 is line
    // number 10; 96 is PRINT; 00 closes the line. The last two zeros at 263 are the end marker, so
    // the image ends before 265.
    EXPECT_EQ(peek_range(257, 265), bytes({0x07, 0x01, 0x0A, 0x00, 0x96, 0x00, 0x00, 0x00}));
    EXPECT_EQ(interp().program_ram_end_exclusive, 265);
    EXPECT_TRUE(interp().program_ram_valid);
    EXPECT_FALSE(interp().program_ram_dirty);

    interp().load_program({raw_line(20, "ABCD"), raw_line(10, "XYZ")});
    EXPECT_EQ(interp().peek16(257), 265);
    EXPECT_EQ(interp().peek16(259), 10);
    EXPECT_EQ(interp().peek16(265), 274);
    EXPECT_EQ(interp().peek16(267), 20);
    EXPECT_EQ(interp().peek16(274), 0);
    EXPECT_EQ(interp().program_ram_end_exclusive, 276);
    EXPECT_TRUE(interp().is_program_ram_address(257));
    // 275 is the second byte of the end marker, which still counts as part of the image.
    EXPECT_TRUE(interp().is_program_ram_address(275));
    EXPECT_FALSE(interp().is_program_ram_address(276));
    EXPECT_FALSE(interp().is_program_ram_address(256));
}

TEST_F(ProgramImageTest, AnImageMayEndAtTheLastAddressButNotBeyond) {
    // The 7 is the record's 5 extra bytes (next address, line number, closing zero) and the 2 of
    // the end marker. That leaves 65272 content bytes, and the image then ends exactly at 65536.
    const std::size_t largest = 65536 - 257 - 7;
    interp().load_program({raw_line(1, std::string(largest, 'A'))});
    EXPECT_EQ(interp().program_ram_end_exclusive, 65536);
    EXPECT_EQ(memory().peek(65535), 0);

    // This value differs from both the A already there and the B of the failing load, so finding
    // it afterwards shows that the size was checked before the first write.
    memory().poke(300, 0x55);
    try {
        interp().load_program({raw_line(1, std::string(largest + 1, 'B'))});
        FAIL() << "no error";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Program is too large to fit into memory map at address 257.");
    }
    EXPECT_EQ(memory().peek(300), 0x55);  // nothing written
    EXPECT_EQ(interp().program_ram_end_exclusive, 65536);
    // Loading is all or nothing: the earlier program stays.
    EXPECT_EQ(interp().program_lines.at(1).raw_line->size(), largest);

    // The size is no problem here, but a record has two bytes for its line number and 70000 does
    // not fit in them.
    EXPECT_THROW(interp().load_program({raw_line(70000, "A")}), OverflowError);
}

// A file as the image way writes it: records from 257, end marker, padding.
std::string bas_file_of(const std::vector<ProgramRecord>& records) { return serialize_tokenized_program_lines(records); }

TEST_F(ProgramImageTest, EncodedNumbersSurviveTheImageAndAPokeIntoAnotherLine) {
    test::use_run_loop(host);
    // Line 30 turns the A of line 40 into a B. Its address: the records of
    // lines 10, 20 and 30 (each its bytes and 5), then 4 header bytes and
    // the PRINT code, the blank and the quote.
    std::vector<ProgramRecord> records = {
        {10, bytes({0x58, 0xC0, 0x0E, 0x00})},  // X=0, the 0 a short constant
        {20, bytes({0x96, 0x20, 0x0E, 0xFB, 0x3B, 0x20, 0x0F, 0x10, 0x27, 0x3B, 0x20, 0x1C, 0x81, 0x00, 0x00, 0x00,
                    0x40})},  // PRINT -5; 10000; 0.5
        {30, ""},
        {40, bytes({0x96, 0x20, 0x22, 0x41, 0x22})},  // PRINT "A"
        {50, bytes({0x96, 0x20, 0x58, 0x3B, 0x1C, 0x00, 0x11, 0x22, 0x33, 0x44})},  // PRINT X;0 (exponent byte 0)
    };
    const std::string poke_bytes = line_token_bytes(text_to_lines("30 POKE 300,66").front());
    const std::size_t a_address =
        257 + records[0].bytes.size() + records[1].bytes.size() + poke_bytes.size() + 3 * BAS_RECORD_OVERHEAD + 7;
    records[2].bytes = line_token_bytes(text_to_lines("30 POKE " + std::to_string(a_address) + ",66").front());
    ASSERT_EQ(records[2].bytes.size(), poke_bytes.size());
    const std::string file = bas_file_of(records);

    const ParsedBasFile parsed = parse_bas_bytes(file);
    EXPECT_TRUE(parsed.parsing_errors.empty());
    interp().load_program(parsed.lines_list);
    // Saved again as loaded, byte for byte.
    EXPECT_EQ(interp().serialize_program(), file);

    const test::RunResult result = host.run();
    ASSERT_TRUE(result.finished);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(test::output_texts(host.recording()), (std::vector<std::string>{"-5 10000 0.5", "B", " 0 0"}));
    EXPECT_EQ(host.recording().update_editor_calls, 1);  // the POKE read the program back

    // Every line but 40 is as it was loaded; the file differs in that one byte.
    ASSERT_EQ(interp().program_lines.size(), parsed.lines_list.size());
    for (const TolvanBasicLine& loaded : parsed.lines_list) {
        if (*loaded.line_number == 40) continue;
        const TolvanBasicLine& now = interp().program_lines.at(*loaded.line_number);
        EXPECT_EQ(now.raw_line, loaded.raw_line) << *loaded.line_number;
        EXPECT_EQ(now.to_text(), loaded.to_text());
    }
    EXPECT_EQ(interp().program_lines.at(40).to_text(), "40 PRINT \"B\"");
    std::string changed = file;
    // Address 257 corresponds to the first byte after the file header, so a memory address becomes
    // a file offset by subtracting 257 and adding the header size.
    changed[BAS_HEADER_SIZE + a_address - 257] = 'B';
    EXPECT_EQ(interp().serialize_program(), changed);
    const ParsedBasFile saved = parse_bas_bytes(changed);
    EXPECT_TRUE(saved.parsing_errors.empty());
}

TEST_F(ProgramImageTest, AProgramThatDoesNotFitLeavesTheProgramAndItsImage) {
    test::use_run_loop(host);
    interp().load_program(text_to_lines("10 DATA 7\n20 READ A: PRINT A"));
    const std::string saved = interp().serialize_program();
    // Lines, DATA values and image are three copies of the program's state. The failed load must
    // leave them in step, so the image is captured here for comparison next to the saved bytes.
    const std::string image = peek_range(257, *interp().program_ram_end_exclusive);
    const std::size_t largest = 65536 - 257 - 7;
    EXPECT_THROW(interp().load_program({raw_line(30, std::string(largest + 1, 'A'))}), ValueError);
    EXPECT_EQ(interp().program_lines.size(), 2u);
    EXPECT_EQ(interp().data_values, std::vector<BasicValue>{7.0});
    EXPECT_TRUE(interp().program_ram_valid);
    EXPECT_EQ(peek_range(257, *interp().program_ram_end_exclusive), image);
    EXPECT_EQ(host.recording().update_editor_calls, 0);
    // RUN, LIST and SAVE see the same program.
    interp().current_line_idx = 0;
    ASSERT_TRUE(host.run().finished);
    EXPECT_EQ(test::output_texts(host.recording()), std::vector<std::string>{" 7"});
    EXPECT_EQ(interp().serialize_program(), saved);

    // A typed line that makes the program too large stays in the program;
    // the image then holds an earlier program, which SAVE must not write.
    interp().load_program(text_to_lines("1 REM " + std::string(largest - 11, 'A')));
    EXPECT_THROW(interp().run_command("20 PRINT \"TOO LONG FOR THE IMAGE\""), ValueError);
    EXPECT_EQ(interp().program_lines.count(20), 1u);
    EXPECT_FALSE(interp().program_ram_valid);
    // An invalid image makes saving work from the program lines. These would need a next address
    // of 65525 + 31 = 65556, which is more than 16 bits hold, so the save fails instead of writing
    // the old image.
    EXPECT_THROW(interp().serialize_program(), OverflowError);
    // A line number alone deletes that line. What remains fits again, so the image is rebuilt and
    // becomes valid.
    interp().run_command("1");
    EXPECT_TRUE(interp().program_ram_valid);
    const ParsedBasFile reread = parse_bas_bytes(interp().serialize_program());
    ASSERT_EQ(reread.lines_list.size(), 1u);
    EXPECT_EQ(reread.lines_list[0].to_text(), "20 PRINT \"TOO LONG FOR THE IMAGE\"");
}

TEST_F(ProgramImageTest, AWalkReadsNoMoreThanOneImageSpan) {
    // The largest image reads back whole.
    const std::size_t largest = 65536 - 257 - 7;
    interp().load_program({raw_line(1, std::string(largest, 'A'))});
    const std::vector<ProgramRecord> whole = read_program_image(memory());
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].bytes.size(), largest);

    // Records that overlap: each near one reaches far ahead, each far one
    // leads back to the next near one. Two pairs already read more bytes
    // than an image can hold: damage, not a program.
    interp().load_program(text_to_lines("10 PRINT 1"));
    // Stores a word low byte first, the order in which the records hold their next address and
    // line number.
    const auto poke16 = [&](std::int64_t address, std::int64_t value) {
        memory().poke(address, value & 0xFF);
        memory().poke(address + 1, value >> 8);
    };
    // The filler is non-zero so that no record meets an early closing zero. The chain 257, 65000,
    // 263, 65010 visits no address twice and ends in a proper zero word, so a check for repeated
    // addresses would accept it; the total of bytes read is what gives it away.
    for (std::int64_t a = 257; a < 65536; ++a) memory().poke(a, 0x41);
    poke16(257, 65000);
    poke16(65000, 263);
    poke16(263, 65010);
    poke16(65010, 0);
    EXPECT_TRUE(read_program_image(memory()).empty());
    // Memory already holds this value, so the statement's effect is to start the read-back. That
    // yields no records, and the old lines stay while the image remains marked dirty.
    test::execute_typed(interp(), "POKE 257,232");  // the low byte of 65000 again
    EXPECT_EQ(interp().program_lines.at(10).to_text(), "10 PRINT 1");
    EXPECT_TRUE(interp().program_ram_dirty);
    EXPECT_EQ(host.recording().update_editor_calls, 0);
}

TEST_F(ProgramImageTest, LoadingNoLinesKeepsTheEarlierImage) {
    interp().load_program(text_to_lines("10 PRINT"));
    interp().data_values = {1.0};
    interp().load_program({});
    EXPECT_TRUE(interp().program_lines.empty());
    EXPECT_TRUE(interp().data_values.empty());
    EXPECT_EQ(interp().program_ram_end_exclusive, 265);
    EXPECT_EQ(memory().peek(261), 0x96);
}

TEST_F(ProgramImageTest, APokeIntoTheImageRereadsTheProgram) {
    interp().load_program(text_to_lines("10 PRINT 1\n20 DATA 5"));
    EXPECT_EQ(interp().data_values, std::vector<BasicValue>{5.0});
    // Pretends that the single DATA value was already read, so that the reset to 0 by the
    // read-back can be seen.
    interp().data_pointer = 1;
    // Line 10's bytes are 96 20 31: make the digit a 7.
    test::execute_typed(interp(), "POKE 263,55");
    EXPECT_EQ(interp().program_lines.at(10).raw_line, bytes({0x96, 0x20, 0x37}));
    EXPECT_EQ(interp().program_lines.at(10).to_text(), "10 PRINT 7");
    EXPECT_FALSE(interp().program_ram_dirty);
    EXPECT_EQ(interp().data_values, std::vector<BasicValue>{5.0});
    EXPECT_EQ(interp().data_pointer, 0);
    EXPECT_EQ(host.recording().update_editor_calls, 1);
    // Writing the image again reproduces the changed bytes exactly.
    const std::string before = peek_range(257, *interp().program_ram_end_exclusive);
    interp().sync_program_to_memory_map();
    EXPECT_EQ(peek_range(257, *interp().program_ram_end_exclusive), before);

    // The end marker is inside the image; the end address is not.
    const std::int64_t end = *interp().program_ram_end_exclusive;
    // The byte there is zero already. The editor update still counts up, so a POKE inside the
    // image triggers a read-back by its address, whether or not the value changes.
    test::execute_typed(interp(), ("POKE " + std::to_string(end - 1) + ",0").c_str());
    EXPECT_EQ(host.recording().update_editor_calls, 2);
    test::execute_typed(interp(), ("POKE " + std::to_string(end) + ",0").c_str());
    EXPECT_EQ(host.recording().update_editor_calls, 2);
}

TEST_F(ProgramImageTest, ADamagedImageIsNotReadBack) {
    interp().load_program(text_to_lines("10 PRINT 1\n20 PRINT 2"));
    const auto original = interp().program_lines.at(10).tokens;
    // The first record points at itself: the chain goes round.
    test::execute_typed(interp(), "POKE 257,1");
    test::execute_typed(interp(), "POKE 258,1");
    EXPECT_TRUE(interp().read_tokenized_program_from_memory().empty());
    EXPECT_EQ(interp().program_lines.at(10).tokens, original);
    EXPECT_TRUE(interp().program_ram_dirty);
    EXPECT_EQ(host.recording().update_editor_calls, 0);

    // A zero word at 257: no records either.
    test::execute_typed(interp(), "POKE 257,0");
    test::execute_typed(interp(), "POKE 258,0");
    EXPECT_TRUE(interp().read_tokenized_program_from_memory().empty());
    EXPECT_FALSE(interp().refresh_program_lines_from_memory_if_needed());
    EXPECT_TRUE(interp().program_ram_dirty);
}

TEST_F(ProgramImageTest, AChainIntoAnEarlierRecordEndsTheWalkAtOnce) {
    // Records at 257 and 263, the second pointing back to the first.
    std::int64_t a = 257;
    // The bytes go straight into memory with no program loaded, since the walk needs nothing but
    // the memory map. The first record is intact, yet the result is empty: a broken chain yields
    // no partial program.
    for (int b : {0x07, 0x01, 0x0A, 0x00, 0x41, 0x00, 0x01, 0x01, 0x14, 0x00, 0x42, 0x00}) memory().poke(a++, b);
    EXPECT_TRUE(read_program_image(memory()).empty());
    // Unbroken, the same two records read back in chain order.
    memory().poke(263, 0x0D);
    memory().poke(264, 0x01);
    memory().poke(269, 0);
    memory().poke(270, 0);
    EXPECT_EQ(read_program_image(memory()),
              (std::vector<ProgramRecord>{{10, "A"}, {20, "B"}}));
}

TEST_F(ProgramImageTest, ResetForgetsTheImageButNotTheMemory) {
    interp().load_program(text_to_lines("10 PRINT"));
    interp().reset();
    EXPECT_FALSE(interp().program_ram_valid);
    EXPECT_FALSE(interp().is_program_ram_address(260));
    EXPECT_EQ(memory().peek(261), 0x96);
    test::execute_typed(interp(), "POKE 261,0");
    EXPECT_TRUE(interp().program_lines.empty());
}

TEST_F(ProgramImageTest, SavedBytesComeFromTheImageWhenItIsCurrent) {
    interp().load_program(text_to_lines("10 BEEP\n20 END"));
    // After the C2 byte comes the length, low byte first: 0E is 14, made of two records of 6 bytes
    // and the end marker of 2. The padding is not counted in it.
    std::string expected = bytes({0xC2, 0x0E, 0x00, 0x07, 0x01, 0x0A, 0x00, 0x9F, 0x00, 0x0D, 0x01, 0x14, 0x00,
                                  0x80, 0x00, 0x00, 0x00});
    expected.append(128 - expected.size(), static_cast<char>(0x1A));
    EXPECT_EQ(interp().serialize_program(), expected);

    // Clearing the flag forces the other way of saving, from the lines. It writes two more zero
    // bytes after the end marker, so the length is 16, and it adds no padding.
    interp().program_ram_valid = false;
    EXPECT_EQ(interp().serialize_program(),
              bytes({0xC2, 0x10, 0x00, 0x07, 0x01, 0x0A, 0x00, 0x9F, 0x00, 0x0D, 0x01, 0x14, 0x00, 0x80, 0x00, 0x00,
                     0x00, 0x00, 0x00}));
    interp().program_lines.clear();
    // With no lines there is no end marker either: the length is 0 and the header is the whole
    // file.
    EXPECT_EQ(interp().serialize_program(), bytes({0xC2, 0x00, 0x00}));

    // Both ways read back as the same program.
    std::map<std::int64_t, TolvanBasicLine> lines;
    for (const TolvanBasicLine& l : text_to_lines("10 BEEP\n20 END")) lines[*l.line_number] = l;
    for (const std::string& file : {expected, serialize_program_lines(lines)}) {
        const ParsedBasFile parsed = parse_bas_bytes(file);
        EXPECT_TRUE(parsed.parsing_errors.empty());
        ASSERT_EQ(parsed.lines_list.size(), 2u);
        EXPECT_EQ(parsed.lines_list[1].to_text(), "20 END");
    }
}

TEST_F(ProgramImageTest, LinesAreEncodedWithoutBlanksForTheFile) {
    // The minus sign depends on its statement: in DATA it stays the character 2D, in an expression
    // it becomes the operator code B9. Doubles are written as short text, so 2.0 gives "2", and an
    // unclosed quote is kept without adding the missing one.
    const std::pair<TokenList, std::string> cases[] = {
        {TokenList{std::string("PRINT"), std::string("\"HI\"")}, bytes({0x96, 0x22, 0x48, 0x49, 0x22})},
        {TokenList{std::string("REM"), std::string("hello")}, bytes({0x8F}) + "hello"},
        {TokenList{std::string("DATA"), IntToken{1, {}}, std::string(","), std::string("-"), IntToken{2, {}}},
         bytes({0x84, 0x31, 0x2C, 0x2D, 0x32})},
        {TokenList{std::string("A"), std::string("-"), IntToken{2, {}}}, bytes({0x41, 0xB9, 0x32})},
        {TokenList{2.0}, "2"},
        {TokenList{0.5}, "0.5"},
        {TokenList{0.00001}, "1e-05"},
        {TokenList{std::string("\"")}, "\""},
        {TokenList{std::string("\"ABC")}, "\"ABC"},
        {TokenList{std::string("print")}, bytes({0x96})},
        {TokenList{}, ""},
    };
    for (const auto& [tokens, expected] : cases) EXPECT_EQ(tokenize_line_tokens(tokens), expected);

    std::map<std::int64_t, TolvanBasicLine> lines;
    lines[70000] = TolvanBasicLine(70000, TokenList{std::string("END")});
    // The number must be refused, not cut to 16 bits, which would save the line as 70000 - 65536 =
    // 4464.
    EXPECT_THROW(serialize_program_lines(lines), OverflowError);
}

struct DataCase {
    const char* program;
    std::vector<BasicValue> expected;
};

TEST_F(ProgramImageTest, TheDataPrePassCollectsEveryConstantInLineOrder) {
    // Empty items between commas are skipped, while a quoted empty string counts as a value.
    // Unquoted pieces are joined without blanks: in "1 000" the second piece is the number 0, so
    // the text becomes "10" and the value 10. A DATA after THEN or inside REM is not collected.
    const DataCase cases[] = {
        {"10 DATA 1, -2.5, \"A,B\", HELLO", {1.0, -2.5, std::string("A,B"), std::string("HELLO")}},
        {"10 DATA 1,,2", {1.0, 2.0}},
        {"10 DATA ,1,", {1.0}},
        {"10 DATA \"\"", {std::string()}},
        {"10 DATA \" A \"", {std::string(" A ")}},
        {"10 DATA 1E3", {1000.0}},
        {"10 DATA -5", {-5.0}},
        {"10 DATA 1 000", {10.0}},
        {"10 DATA HELLO WORLD", {std::string("HELLOWORLD")}},
        {"20 DATA 3\n10 DATA 1: DATA 2", {1.0, 2.0, 3.0}},
        {"10 PRINT 1: DATA 5", {5.0}},
        {"10 IF X THEN DATA 5", {}},
        {"10 REM DATA 5", {}},
        {"10 data 7", {7.0}},
        {"10 PRINT 1", {}},
    };
    for (const DataCase& c : cases) {
        interp().reset();
        interp().load_program(text_to_lines(c.program));
        EXPECT_EQ(interp().data_values, c.expected) << c.program;
        EXPECT_EQ(interp().data_pointer, 0);
    }
    // These tokens are passed in directly, without a loaded program. NAN needs isnan because it
    // never compares equal to itself, and an unclosed string keeps its opening quote in the value.
    const auto special = TolvanInterpreter::parse_data_constants(
        TokenList{std::string("NAN"), std::string(","), std::string("INF"), std::string(","), std::string("\"ABC")});
    ASSERT_EQ(special.size(), 3u);
    EXPECT_TRUE(std::isnan(std::get<double>(special[0])));
    EXPECT_TRUE(std::isinf(std::get<double>(special[1])));
    EXPECT_EQ(special[2], BasicValue(std::string("\"ABC")));
}

}  // namespace
}  // namespace tolvan
