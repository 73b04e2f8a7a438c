// The dirty rule of the editor: every character counts, blank against blank
// never does.
#include <gtest/gtest.h>

#include "editor/logic/dirty_rule.h"

namespace tolvan {
namespace {

TEST(DirtyRule, EveryCharacterCountsExceptBetweenBlankTexts) {
    // The texts are compared exactly, with no folding of case, accents, tabs or line ends: "\r\n"
    // against "\n" is a change. The one exception needs both texts to be blank, so "10" against
    // three blanks is still dirty. Blank has its Unicode meaning here: the bytes C2 A0 are a
    // no-break space and E3 80 80 an ideographic space.
    struct Case {
        const char* name;
        const char* current;
        const char* saved;
        bool dirty;
    } cases[] = {
        {"same program", "10 PRINT 1\n20 END", "10 PRINT 1\n20 END", false},
        {"typed back to the saved text", "10 PRINT 1", "10 PRINT 1", false},
        {"blank added at a line end", "10 PRINT 1 ", "10 PRINT 1", true},
        {"blank added at the start", " 10 PRINT 1", "10 PRINT 1", true},
        {"line end added", "10 PRINT 1\n", "10 PRINT 1", true},
        {"tab for a blank", "10 PRINT\t1", "10 PRINT 1", true},
        {"letter case", "10 print 1", "10 PRINT 1", true},
        {"line ends differ", "10 A\r\n20 B", "10 A\n20 B", true},
        {"accent", "10 PRINT \"é\"", "10 PRINT \"e\"", true},
        {"whole text deleted", "", "10 PRINT 1", true},
        {"text typed into an empty editor", "1", "", true},
        {"both empty", "", "", false},
        {"blanks typed into an empty editor", "  \n\t", "", false},
        {"saved blanks emptied", "", " \n ", false},
        {"different blanks", "\n\n", " \t ", false},
        {"no-break space and ideographic space are blank", "\xC2\xA0\xE3\x80\x80", "", false},
        {"a blank program line is not blank", "10", "   ", true},
    };
    for (const Case& c : cases) {
        // The row's name is printed on failure, because the texts of many rows differ only in
        // characters that can't be seen.
        EXPECT_EQ(editor_text_is_dirty(c.current, c.saved), c.dirty) << c.name;
    }
}

}  // namespace
}  // namespace tolvan
