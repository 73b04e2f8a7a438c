// The rules a save follows before any file is touched: which form a file
// name gets, the bytes of a program text file, and which editor lines a
// tokenized file takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/logic/tokenized_save_lines.h"
#include "engine/program_file_paths.h"

namespace tolvan {
namespace {

struct NameCase {
    const char* name;
    const char* extension;
    // True means the file is written as program text, false that it is tokenized.
    bool text_form;
};

TEST(ProgramSavingRules, TheExtensionOfTheNameChoosesTheForm) {
    // The last full stop decides, so "a.txt.bas" is tokenized and "a.bas.txt" is text. An
    // extension has to match as a whole: ".txt2" and ".tx" are both tokenized.
    const NameCase cases[] = {
        {"prog.txt", ".txt", true},
        {"PROG.TXT", ".TXT", true},
        {"prog.TxT", ".TxT", true},
        {"prog.bas", ".bas", false},
        {"prog.BAS", ".BAS", false},
        {"prog", "", false},
        // Leading dots begin no extension: a file named ".txt" is tokenized.
        {".txt", "", false},
        {"..txt", "", false},
        {".prog.txt", ".txt", true},
        {"a.txt.bas", ".bas", false},
        {"a.bas.txt", ".txt", true},
        {"prog.", ".", false},
        {"prog.txt2", ".txt2", false},
        {"prog.tx", ".tx", false},
        {"", "", false},
        {"žluťoučký.txt", ".txt", true},
    };
    for (const NameCase& c : cases) {
        // The extension comes back in the letter case of the name, while the choice of form below
        // ignores case: "prog.TxT" gives ".TxT" and is still text.
        EXPECT_EQ(file_extension(c.name), c.extension) << c.name;
        EXPECT_EQ(is_program_text_file_name(c.name), c.text_form) << c.name;
    }
}

struct BytesCase {
    const char* what;
    std::string text;
    std::string bytes;
};

TEST(ProgramSavingRules, ProgramTextHasCrLfLineEndsAndNothingAdded) {
    // Each line feed becomes a carriage return and a line feed, and nothing else changes. "\n\n"
    // grows from two bytes to four, while a last line without an end stays without one.
    const BytesCase cases[] = {
        {"empty editor", "", ""},
        {"two lines, no end after the second", "10 PRINT 1\n20 END", "10 PRINT 1\r\n20 END"},
        {"a final line end is kept", "10 PRINT 1\n", "10 PRINT 1\r\n"},
        {"blank and unnumbered lines stay", "REM x\n\n  \n10 A=1", "REM x\r\n\r\n  \r\n10 A=1"},
        {"only line ends", "\n\n", "\r\n\r\n"},
        // UTF-8 as it stands, and no byte-order mark in front.
        {"letters outside ASCII", "10 PRINT \"žluť\"", "10 PRINT \"\xC5\xBE" "lu\xC5\xA5\""},
        {"blanks at line ends stay", "10 A \n", "10 A \r\n"},
    };
    for (const BytesCase& c : cases) {
        const std::string bytes = with_crlf_line_ends(c.text);
        EXPECT_EQ(bytes, c.bytes) << c.what;
        // The bytes EF BB BF at position 0 would be a byte-order mark. For the empty text the
        // search finds nothing, which also differs from 0.
        EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << c.what;
    }
}

struct LinesCase {
    const char* what;
    std::string text;
    std::vector<std::int64_t> numbers;
    // Counts the rows that have text but no line number. Blank rows are neither kept nor counted.
    std::size_t left_out;
};

TEST(ProgramSavingRules, ATokenizedFileTakesTheNumberedLinesAndCountsTheRest) {
    // In the fourth case "REM a note" and "PRINT 2" are left out and counted, the blank row is
    // ignored, and 10 and 20 are kept, which makes the count 2.
    const LinesCase cases[] = {
        {"empty editor", "", {}, 0},
        {"blank lines are not counted", "\n  \n\t\n", {}, 0},
        {"numbered lines in editor order", "20 END\n10 PRINT 1", {20, 10}, 0},
        {"unnumbered lines are counted", "REM a note\n10 PRINT 1\nPRINT 2\n\n20 END", {10, 20}, 2},
        {"only unnumbered lines", "PRINT 1\nPRINT 2", {}, 2},
        {"line 0 is a program line", "0 PRINT 1", {0}, 0},
        {"a final line end adds nothing", "10 A=1\n", {10}, 0},
    };
    for (const LinesCase& c : cases) {
        const TokenizedSaveLines kept = tokenized_save_lines(c.text);
        std::vector<std::int64_t> numbers;
        // A kept line without a number would appear as -1, which no case expects, so it fails the
        // comparison instead of going unnoticed.
        for (const TolvanBasicLine& line : kept.lines) numbers.push_back(line.line_number.value_or(-1));
        EXPECT_EQ(numbers, c.numbers) << c.what;
        EXPECT_EQ(kept.left_out, c.left_out) << c.what;
    }
}

}  // namespace
}  // namespace tolvan
