// What a Shift movement changed in a selection, as one message and the new
// remembered pair: new selections (by name, whole or counted), growing,
// shrinking, both ends at once, collapse, and slices cut at the text's end.
#include "window/logic/selection_speech.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// One step of a movement: selection is what the control has now, remembered is the pair kept from
// the step before, and after is the pair to keep for the next one. An empty message means that
// nothing is spoken. Cases without options rely on the defaults, "unselected" for a collapse and a
// count above 100 characters.
struct Case {
    const char* what;
    std::string text;
    std::pair<long, long> selection;
    SelectionPair remembered;
    std::optional<std::string> message;
    SelectionPair after;
    SelectionSpeechOptions options = {};
};

TEST(SelectionSpeechTest, SpeaksOnlyWhatChanged) {
    // The messages are compared word for word, so the language has to be fixed first.
    set_language("en");
    // A name is used only when the spoken piece is a single character: "P" is "pee", while "PRINT"
    // is spoken as it stands.
    const PronunciationMap names{{"P", "pee"}, {"A", "ay"}, {"B", "bee"}, {" ", "blank"}, {"\n", "line end"}};
    const std::string digits = "0123456789ABCDEFGHIJ";
    // When both ends move, one change is spoken, and growth goes before shrinking. From {10, 15}
    // to {12, 18} the end gained 15 to 18, "FGH", and the lost 10 to 12 stays unsaid. If both ends
    // shrink, the start is the one spoken. A remembered pair may reach past a text that has since
    // become shorter: {2, 10} in "ABCD" is cut to 2 to 4, "CD", while {5, 9} in "AB" leaves
    // nothing to say.
    const Case cases[] = {
        {"new one character by its name", "PRINT", {0, 1}, {}, "pee selected.", {0, 1}},
        {"new text spoken whole", "PRINT 1", {0, 5}, {}, "PRINT selected.", {0, 5}},
        {"new 100 characters still whole", repeat('x', 120), {0, 100}, {}, repeat('x', 100) + " selected.", {0, 100}},
        {"new 101 characters counted", repeat('x', 120), {0, 101}, {}, "101 characters selected.", {0, 101}},
        {"new 150 characters counted", repeat('x', 150), {0, 150}, {}, "150 characters selected.", {0, 150}},
        {"a half-remembered pair is a new selection", "PRINT", {1, 3}, {0, -1}, "RI selected.", {1, 3}},
        {"grown at the end by one: its name", "ABC", {0, 2}, {0, 1}, "bee selected.", {0, 2}},
        {"shrunk at the end by one: not selected", "ABC", {0, 1}, {0, 2}, "bee not selected.", {0, 1}},
        {"grown at the start", digits, {2, 8}, {5, 8}, "234 selected.", {2, 8}},
        {"shrunk at the start", digits, {6, 8}, {2, 8}, "2345 not selected.", {6, 8}},
        {"grown pieces are whole however long", repeat('y', 300), {0, 250}, {0, 1}, repeat('y', 249) + " selected.",
         {0, 250}},
        {"unchanged: nothing, pair kept", "PRINT", {1, 3}, {1, 3}, std::nullopt, {1, 3}},
        {"start grown and end shrunk: only the start", digits, {0, 10}, {10, 15}, "0123456789 selected.", {0, 10}},
        {"end grown and start shrunk: only the end", digits, {12, 18}, {10, 15}, "FGH selected.", {12, 18}},
        {"start shrunk and end shrunk: only the start", digits, {11, 14}, {10, 15}, "ay not selected.", {11, 14}},
        {"collapse of one character: its name", "ABC", {1, 1}, {0, 1}, "ay unselected.", {-1, -1}},
        {"collapse of 300 characters spoken whole", repeat('z', 300), {0, 0}, {0, 300}, repeat('z', 300) + " unselected.",
         {-1, -1}},
        {"collapse with nothing remembered", "ABC", {2, 2}, {}, std::nullopt, {-1, -1}},
        {"collapse past the shortened text is cut at its end", "ABCD", {0, 0}, {2, 10}, "CD unselected.", {-1, -1}},
        {"collapse wholly past the end says nothing", "AB", {0, 0}, {5, 9}, std::nullopt, {-1, -1}},
        {"a dialog's own method says not selected", "ABC", {0, 0}, {1, 3}, "BC not selected.", {-1, -1},
         {CollapseWording::not_selected, 100}},
        {"a lower count limit", "PRINT 1", {0, 6}, {}, "6 characters selected.", {0, 6},
         {CollapseWording::unselected, 5}},
        {"blank by its name", "A B", {1, 2}, {}, "blank selected.", {1, 2}},
        {"positions are characters, not bytes", "žluťoučký", {0, 4}, {}, "žluť selected.", {0, 4}},
        {"a line end by its name", "A\nB", {1, 2}, {}, "line end selected.", {1, 2}},
        {"a CR LF pair is one line end, named once", "A\r\nB", {1, 3}, {}, "line end selected.", {1, 3}},
        {"grown over a CR LF pair", "A\r\nB", {0, 3}, {0, 1}, "line end selected.", {0, 3}},
        {"a CR LF pair collapsed", "A\r\nB", {1, 1}, {1, 3}, "line end unselected.", {-1, -1}},
        {"a CR LF pair with more is spoken as it stands", "A\r\nB", {1, 4}, {}, "\r\nB selected.", {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Positions index code points, so the text is converted before the call; byte offsets
        // would cut the Czech letters apart.
        const SelectionSpeech said =
            selection_difference_speech(c.selection, to_code_points(c.text), c.remembered, names, c.options);
        EXPECT_EQ(said.message, c.message);
        // The returned pair is checked along with the message because it is the input of the next
        // call; a wrong one would spoil the message after this one.
        EXPECT_EQ(said.remembered, c.after);
    }
}

TEST(SelectionSpeechTest, GrowingOneAtATimeThenShrinkingSpeaksEachCharacter) {
    set_language("en");
    const PronunciationMap names{{"A", "ay"}};
    const std::u32string text = U"ABC";
    SelectionPair pair;
    std::vector<std::string> heard;
    // Only the first element spells out std::pair. The bare braces after it have no type of their
    // own, so the list takes its element type from the first.
    for (std::pair<long, long> sel : {std::pair{0L, 1L}, {0L, 2L}, {0L, 3L}, {0L, 2L}, {0L, 1L}, {1L, 1L}}) {
        const SelectionSpeech said = selection_difference_speech(sel, text, pair, names);
        // Each result feeds the next step. Without this line each step that selects something
        // would count as a new selection: {0, 2} would say "AB" instead of only the added "B".
        pair = said.remembered;
        // A silent step is recorded as "-", so that it shows up in its place in the list instead
        // of shifting the later entries.
        heard.push_back(said.message.value_or("-"));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"ay selected.", "B selected.", "C selected.", "C not selected.",
                                               "B not selected.", "ay unselected."}));
}

// A caller with a long text learns which piece to read from the positions
// alone, and a counted selection is never read.
TEST(SelectionSpeechTest, ThePieceToReadComesFromThePositionsAlone) {
    set_language("en");
    // There is no text in these cases, so a range of millions of characters costs nothing to test.
    struct PieceCase {
        const char* what;
        std::pair<long, long> selection;
        SelectionPair remembered;
        SelectionChange expected;
    };
    using K = SelectionChangeKind;
    // from and to bound the piece to read: the part gained, the part lost, or on a collapse the
    // whole remembered pair. The count limit applies to new selections only. A new one of 101
    // characters is counted, but {4, 9} grown to {4, 5000000} still asks for the piece from 9 to
    // 5000000.
    const PieceCase cases[] = {
        {"new", {3, 7}, {}, {K::selected, 3, 7, {3, 7}}},
        {"new of 101 is counted", {5, 106}, {}, {K::counted, 5, 106, {5, 106}}},
        {"new of exactly 100 is read", {5, 105}, {}, {K::selected, 5, 105, {5, 105}}},
        {"grown at the start", {1, 9}, {4, 9}, {K::selected, 1, 4, {1, 9}}},
        {"grown at the end", {4, 5000000}, {4, 9}, {K::selected, 9, 5000000, {4, 5000000}}},
        {"shrunk at the start", {6, 9}, {4, 9}, {K::not_selected, 4, 6, {6, 9}}},
        {"shrunk at the end", {4, 7}, {4, 9}, {K::not_selected, 7, 9, {4, 7}}},
        {"collapsed", {8, 8}, {4, 9}, {K::collapsed, 4, 9, {}}},
        {"collapsed with nothing remembered", {8, 8}, {}, {K::none, 0, 0, {}}},
        {"unchanged", {4, 9}, {4, 9}, {K::none, 0, 0, {4, 9}}},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SelectionChange got = selection_change(c.selection, c.remembered);
        EXPECT_EQ(got.kind, c.expected.kind);
        EXPECT_EQ(got.from, c.expected.from);
        EXPECT_EQ(got.to, c.expected.to);
        EXPECT_EQ(got.remembered, c.expected.remembered);
    }
    const PronunciationMap names{{"(", "left paren"}};
    // The number comes from the positions, 5000000 - 0, so the empty text does no harm.
    EXPECT_EQ(selection_change_message({K::counted, 0, 5000000, {0, 5000000}}, U"", names),
              std::optional<std::string>("5000000 characters selected."));
    // The text passed here is the piece already cut out, not the whole text: "(" is what stood
    // from 2 to 3.
    EXPECT_EQ(selection_change_message({K::collapsed, 2, 3, {}}, U"(", names),
              std::optional<std::string>("left paren unselected."));
    EXPECT_EQ(selection_change_message({K::not_selected, 2, 4, {}}, U"ab", names),
              std::optional<std::string>("ab not selected."));
    // An empty piece gives no message at all, unlike a counted change, which does not need the
    // text.
    EXPECT_EQ(selection_change_message({K::selected, 2, 4, {}}, U"", names), std::nullopt);
}

}  // namespace
}  // namespace tolvan
