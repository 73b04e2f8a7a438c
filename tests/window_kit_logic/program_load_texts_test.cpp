// What loading makes of a file's bytes and how it reports: line ends, the
// byte-order mark, strict UTF-8, the text of tokenized lines, the report
// lines and the reader a name calls for.
#include "window/logic/program_load_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "language/basic_line.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

TEST(ProgramLoadTexts, BytesBecomeEditorText) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The split literals end a hex escape early: the 1 after \xBF is itself a hex digit and would
    // be read into the escape. The NUL case passes its length, 3, because building a string from a
    // bare literal stops at the first NUL. A NUL does not refuse the text here; it comes out as
    // U+FFFD, the bytes EF BF BD.
    const Case cases[] = {
        {"10 PRINT 1\r\n20 END\r\n", "10 PRINT 1\n20 END\n"},
        {"10 PRINT 1\r20 END\r", "10 PRINT 1\n20 END\n"},  // CR only
        {"10 PRINT 1\n20 END", "10 PRINT 1\n20 END"},
        {"a\r\rb\n\r\nc", "a\n\nb\n\nc"},                      // a CR LF pair is one line end, two CRs are two
        {"\xEF\xBB\xBF" "10 PRINT 1\r\n", "10 PRINT 1\n"},     // the byte-order mark goes
        {"\xEF\xBB\xBF", ""},
        {"10 A$=\"\xEF\xBB\xBF\"\n", "10 A$=\"\xEF\xBB\xBF\"\n"},  // only a leading one
        {"10 PRINT \"Žluťoučký kůň\"\n", "10 PRINT \"Žluťoučký kůň\"\n"},
        {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(program_text_from_bytes(c.bytes), c.text) << c.bytes;
}

TEST(ProgramLoadTexts, BytesThatAreNotUtf8AreRefused) {
    for (const std::string bytes : {"10 PRINT \"\xE8\"\n",  // Windows-1250 è
                                    "10 REM \xC3",         // cut short at the end
                                    "\xC0\xAF",            // overlong
                                    "\xED\xA0\x80",        // a surrogate
                                    "\xEF\xBB"}) {         // half a byte-order mark
        try {
            // Only the exception matters, so the result is dropped; coming back from this call is
            // the failure.
            program_text_from_bytes(bytes);
            ADD_FAILURE() << bytes;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "The file is not UTF-8 text.");
        }
    }
}

// Replacing works byte by byte: the two bytes C0 AF give two U+FFFD, and a C3 cut off by the end
// gives one. Line ends, the leading byte-order mark and NUL are treated as in strict reading.
TEST(ProgramLoadTexts, ADownloadedTextHasEachBadByteReplaced) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Case> cases{
        {"10 PRINT \"\xE8\"\r\n20 END", "10 PRINT \"" + fffd + "\"\n20 END"},
        {"10 REM \xC3", "10 REM " + fffd},
        {"\xC0\xAF", fffd + fffd},
        {"\xEF\xBB\xBF" "10 REM \xC5\xBE\r", "10 REM \xC5\xBE\n"},
        {std::string("10 REM a\0b", 10), "10 REM a" + fffd + "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(program_text_from_bytes(c.bytes, InvalidUtf8::replace), c.text) << c.bytes;
}

TEST(ProgramLoadTexts, ReadingAFile) {
    const fs::path folder = fs::temp_directory_path() /
                            ("tolvan-load-texts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the next line reads them. Binary mode keeps CR LF as written on every platform.
    std::ofstream(folder / "bom.txt", std::ios::binary) << "\xEF\xBB\xBF" "10 PRINT 1\r\n20 END\r\n";
    EXPECT_EQ(read_program_text_file(folder / "bom.txt"), "10 PRINT 1\n20 END\n");
    EXPECT_THROW(read_program_text_file(folder / "missing.txt"), std::system_error);
    EXPECT_THROW(read_program_text_file(folder), std::system_error);  // a folder cannot be read
    // Growing the file in place puts it one byte over the limit, the smallest size that must be
    // refused.
    fs::resize_file(folder / "bom.txt", MAX_PROGRAM_TEXT_BYTES + 1);
    try {
        read_program_text_file(folder / "bom.txt");
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const std::runtime_error& e) {
        // std::system_error is also a std::runtime_error and would land in this handler, so the
        // message is what proves the refusal came from the size.
        EXPECT_EQ(std::string(e.what()), "The file is too large: more than 16777216 bytes.");
    }
    // A failed EXPECT does not end the test, so the folder is removed after one too.
    fs::remove_all(folder);
}

TEST(ProgramLoadTexts, TokenizedLinesBecomeTextWithALineFeedAfterEach) {
    EXPECT_EQ(program_text_of({}), "");
    // The last line has no line end, yet the joined text below must have one after it.
    const std::vector<TolvanBasicLine> lines = text_to_lines("20 END\n10 PRINT \"A\"");
    // This has to be an ASSERT: the next check indexes both lines and must not run on a shorter
    // vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(program_text_of(lines), lines[0].to_text() + "\n" + lines[1].to_text() + "\n");
}

TEST(ProgramLoadTexts, ReportLines) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(load_report_lines("GAME.bas", {}), Lines{"File 'GAME.bas' loaded successfully."});
    // The expected lists of several lines stand in parentheses because the macro would take the
    // commas inside bare braces as separators between its arguments.
    EXPECT_EQ(load_report_lines("x.bas", {"Invalid file header."}),
              (Lines{"File 'x.bas' loaded with 1 error(s):", " - Invalid file header."}));
    EXPECT_EQ(load_report_lines("y.bas", {"first", "second"}),
              (Lines{"File 'y.bas' loaded with 2 error(s):", " - first", " - second"}));
}

TEST(ProgramLoadTexts, ExtensionInAnyLetterCase) {
    struct Case {
        std::string path;
        std::string extension;
        bool expected;
    };
    // Only the end of the file name counts: .bas in the middle of a name, in a folder's name or
    // without its dot is no match.
    const Case cases[] = {
        {"/p/GAME.BAS", ".bas", true}, {"/p/game.bas", ".bas", true}, {"/p/game.Txt", ".txt", true},
        {"/p/game.bas.bak", ".bas", false}, {"/p/gamebas", ".bas", false}, {"/p/game.txt", ".bas", false},
        {"/p.bas/game", ".bas", false}, {"bas", ".bas", false},
    };
    for (const Case& c : cases) EXPECT_EQ(has_extension_any_case(c.path, c.extension), c.expected) << c.path;
}

}  // namespace
}  // namespace tolvan
