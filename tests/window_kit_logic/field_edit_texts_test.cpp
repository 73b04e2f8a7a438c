// The input field's clipboard and deletion messages with their count rule
// (100 characters spoken whole, 101 counted, each message's own comma) and
// the one-line form of a pasted text; a paste the field could not hold.
#include "window/logic/field_edit_texts.h"

#include <gtest/gtest.h>

#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

// Runs tables of UTF-32 texts through the three functions of the input field and compares the
// complete UTF-8 result, so wording, commas and full stops are all fixed. The messages depend on
// the language chosen with set_language, which is why the two message tests choose English first.
// The line-break test needs no language, as its function only turns one text into another.
TEST(FieldEditTextsTest, CountRuleAndWording) {
    set_language("en");
    // The two lengths stand on either side of the limit: 100 characters are still spoken whole,
    // 101 are replaced by their number.
    const std::u32string hundred(100, U'a');
    const std::u32string hundred_one(101, U'a');
    const std::string hundred_utf8(100, 'a');
    struct Case {
        FieldTextAction action;
        std::u32string text;
        std::string message;
    };
    // The comma belongs to the action and to the form: a short cut says "Cut, PRINT", a long one
    // "Cut 101 characters.", while copy keeps its comma in both. Only the counted form ends with a
    // full stop.
    const Case cases[] = {
        {FieldTextAction::select_all, U"PRINT", "Selected PRINT"},
        {FieldTextAction::select_all, hundred, "Selected " + hundred_utf8},
        {FieldTextAction::select_all, hundred_one, "Selected 101 characters."},
        {FieldTextAction::copy, U"PRINT", "Copied, PRINT"},
        {FieldTextAction::copy, hundred, "Copied, " + hundred_utf8},
        {FieldTextAction::copy, hundred_one, "Copied, 101 characters."},
        {FieldTextAction::cut, U"PRINT", "Cut, PRINT"},
        {FieldTextAction::cut, hundred, "Cut, " + hundred_utf8},
        {FieldTextAction::cut, hundred_one, "Cut 101 characters."},
        {FieldTextAction::paste, U"PRINT", "Pasted, PRINT"},
        {FieldTextAction::paste, U"", "Pasted, "},
        {FieldTextAction::paste, hundred_one, "Pasted, 101 characters."},
        {FieldTextAction::delete_selection, U"PRINT", "Deleted PRINT"},
        {FieldTextAction::delete_selection, std::u32string(150, U'b'), "Deleted 150 characters."},
        // Characters are counted, not bytes.
        {FieldTextAction::copy, std::u32string(100, U'ž'), "Copied, " + from_code_points(std::u32string(100, U'ž'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(field_text_message(c.action, c.text), c.message);
    }
}

TEST(FieldEditTextsTest, APasteTheFieldCouldNotHoldSaysWhatWentInAndThatItIsFull) {
    set_language("en");
    EXPECT_EQ(field_full_paste_message(U"PRI"), "Pasted, PRI The field is full.");
    // Each of these letters takes two bytes in UTF-8, so a count of bytes would say 65534.
    EXPECT_EQ(field_full_paste_message(std::u32string(32767, U'ž')), "Pasted, 32767 characters. The field is full.");
    // With nothing inserted the "Pasted, " part is dropped, unlike an ordinary paste of an empty
    // text.
    EXPECT_EQ(field_full_paste_message(U""), "The field is full.");
}

TEST(FieldEditTextsTest, PastedLineBreaksBecomeOneBlankEach) {
    struct Case {
        std::u32string in, out;
    };
    // CR LF is taken as a pair before single line ends, so "a\r\n\r\nb" gives two blanks, not
    // four. The NUL case passes its length because a string built from the bare literal would end
    // at "a"; the NUL becomes U+FFFD.
    const Case cases[] = {
        {U"10 PRINT 1\r\n20 END", U"10 PRINT 1 20 END"},
        {U"a\rb\nc", U"a b c"},
        {U"a\n\rb", U"a  b"},  // LF then CR is no pair
        {U"a\r\n\r\nb", U"a  b"},
        {U"\r\n", U" "},
        {U"plain", U"plain"},
        {std::u32string(U"a\0b", 3), U"a\uFFFDb"},
    };
    for (const Case& c : cases) EXPECT_EQ(single_line_paste(c.in), c.out) << from_code_points(c.in);
}

}  // namespace
}  // namespace tolvan
