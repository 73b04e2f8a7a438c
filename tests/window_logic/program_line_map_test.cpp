// The map from program line numbers to editor positions.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/logic/program_line_map.h"

namespace tolvan {
namespace {

using LineMap = std::map<std::int64_t, long>;

struct MapCase {
    const char* name;
    std::string text;
    LineMap expected;
};

TEST(ProgramLineMap, RowsThatCarryANumberMapToTheirFirstCharacter) {
    const MapCase cases[] = {
        {"empty editor", "", {}},
        {"one row", "10 PRINT 1", {{10, 0}}},
        {"a number alone on its row", "10", {{10, 0}}},
        {"rows in any order", "20 END\n10 PRINT", {{20, 0}, {10, 7}}},
        // The position is the row's start, before its leading blanks.
        {"leading blanks and tabs", "10 A=1\n  \t30 B=2", {{10, 0}, {30, 7}}},
        {"the first of two rows with one number wins", "10 A\n10 B\n20 C", {{10, 0}, {20, 10}}},
        {"no blank after the number", "10PRINT\n20 END", {{20, 8}}},
        {"a tab after the number", "10\tPRINT\n20 END", {{20, 9}}},
        {"a word that is not all digits", "1O PRINT\nREM 10\n-5 X", {}},
        {"blank rows are counted", "\n\n30 X", {{30, 2}}},
        {"a row of only white space", "   \n40 X", {{40, 4}}},
        {"leading zeros", "010 X", {{10, 0}}},
        // Positions count code points, as the editor does.
        {"text before in two-byte letters", "10 PRINT \"žluť\"\n20 END", {{10, 0}, {20, 16}}},
        {"a row ending at the text's end after a line feed", "10 A\n", {{10, 0}}},
        // Decimal digits of any script, as the program reader takes them.
        {"Arabic-Indic and full-width digits", "١٠ X\n２０ Y", {{10, 0}, {20, 5}}},
        {"a superscript is no digit", "²0 X\n30 Y", {{30, 5}}},
        {"a tab at the row's end", "10\t\n20", {{20, 4}}},
        {"a number beyond 64 bits", "99999999999999999999 X\n9223372036854775807 Y",
         {{9223372036854775807LL, 23}}},
    };
    for (const MapCase& c : cases) {
        EXPECT_EQ(get_program_line_map(c.text), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tolvan
