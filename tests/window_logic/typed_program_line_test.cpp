// A typed numbered line stored into the editor's text: which typed lines
// count, and the rows the edit leaves, which must read as the program the
// interpreter would hold after the same line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/logic/typed_program_line.h"
#include "language/basic_line.h"

namespace tolvan {
namespace {

// The program a text holds as the program reader takes it: the last row
// with a number wins.
std::map<std::int64_t, std::string> program_of(const std::string& text) {
    std::map<std::int64_t, std::string> program;
    for (const TolvanBasicLine& line : text_to_lines(text))
        if (line.line_number) program[*line.line_number] = line.to_text();
    return program;
}

TEST(TypedProgramLine, OnlyNumberedLinesTheProgramCanHoldAreEdits) {
    struct Case {
        const char* typed;
        std::optional<TypedProgramLine> expected;
    };
    const Case cases[] = {
        {"5 REM NEW", TypedProgramLine{5, "5 REM NEW"}},
        // Stored as the interpreter stores it: tokenized and laid out again.
        {"  20 print x;\"a\"  ", TypedProgramLine{20, "20 print x; \"a\""}},
        {"30 ?1", TypedProgramLine{30, "30 PRINT 1"}},
        {"0010 A=1", TypedProgramLine{10, "10 A = 1"}},
        {"0 END", TypedProgramLine{0, "0 END"}},
        {"65535 END", TypedProgramLine{65535, "65535 END"}},
        // A number alone deletes its line.
        {"20", TypedProgramLine{20, ""}},
        {" 20  ", TypedProgramLine{20, ""}},
        // Not a numbered line, or one the program cannot hold: the
        // interpreter runs or refuses it.
        {"65536 END", std::nullopt},
        {"99999999999999999999 END", std::nullopt},
        {"PRINT 5", std::nullopt},
        {"10PRINT", std::nullopt},
        {"-5 X", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<TypedProgramLine> got = typed_program_line(c.typed);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_EQ(got->number, c.expected->number);
        EXPECT_EQ(got->row, c.expected->row);
    }
}

TEST(TypedProgramLine, TheEditChangesOnlyTheRowsOfItsNumber) {
    struct Case {
        const char* name;
        std::string text;
        TypedProgramLine line;
        std::string expected;
    };
    const Case cases[] = {
        {"into an empty editor", "", {5, "5 REM NEW"}, "5 REM NEW"},
        {"before the first row", "10 A\n20 B", {5, "5 X"}, "5 X\n10 A\n20 B"},
        {"between two rows", "10 A\n30 C", {20, "20 B"}, "10 A\n20 B\n30 C"},
        {"after the last row", "10 A\n20 B", {30, "30 C"}, "10 A\n20 B\n30 C"},
        {"after the last row, the final line end kept", "10 A\n20 B\n", {30, "30 C"}, "10 A\n20 B\n30 C\n"},
        {"before the next higher row, past rows without a number", "' title\n10 A\n\n' note\n30 C", {20, "20 B"},
         "' title\n10 A\n\n' note\n20 B\n30 C"},
        {"next to its neighbours in an unsorted text", "30 C\n10 A\n50 E\n20 B", {40, "40 D"},
         "30 C\n10 A\n40 D\n50 E\n20 B"},
        {"after the last of the lower rows", "30 C\n10 A\n30 X", {40, "40 D"}, "30 C\n10 A\n30 X\n40 D"},
        {"no numbered row: after the text", "' title", {5, "5 X"}, "' title\n5 X"},
        {"no numbered row, a final line end", "' title\n", {5, "5 X"}, "' title\n5 X\n"},
        {"replaced in place", "10 A\n20 B\n30 C", {20, "20 X"}, "10 A\n20 X\n30 C"},
        {"the row read as the reader reads it", "10 A\n  020 B\n30 C", {20, "20 X"}, "10 A\n20 X\n30 C"},
        {"one row stays of several with the number", "10 A\n20 B\n10 C\n10 D", {10, "10 Z"}, "10 Z\n20 B"},
        {"rows that carry no number are not the line", "20PRINT\n20\tX\n20 B", {20, "20 Y"}, "20PRINT\n20\tX\n20 Y"},
        {"other text kept byte for byte", "10 PRINT \"žluť\"\n  30   C  ", {20, "20 B"},
         "10 PRINT \"žluť\"\n20 B\n  30   C  "},
        {"deleted", "10 A\n20 B\n30 C", {20, ""}, "10 A\n30 C"},
        {"the last row deleted", "10 A\n20 B", {20, ""}, "10 A"},
        {"every row with the number deleted", "20 A\n10 B\n20 C", {20, ""}, "10 B"},
        {"the only row deleted", "10 A\n", {10, ""}, ""},
        {"deleting a number no row carries changes nothing", "10 A\n\n30 C\n", {20, ""}, "10 A\n\n30 C\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string edited = with_program_line(c.text, c.line);
        EXPECT_EQ(edited, c.expected);
        // The text holds the program the interpreter would after the line.
        std::map<std::int64_t, std::string> program = program_of(c.text);
        if (c.line.row.empty())
            program.erase(c.line.number);
        else
            program[c.line.number] = c.line.row;
        EXPECT_EQ(program_of(edited), program);
    }
}

}  // namespace
}  // namespace tolvan
