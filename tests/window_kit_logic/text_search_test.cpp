// Finding a text in the editor: one code point lower-cased at a time, and
// the wrap rules of find, find next and find previous.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "window/logic/text_search.h"

namespace tolvan {
namespace {

// Runs the editor's text search on fixed strings and compares the offsets it returns. The two
// functions work as a pair: lower_each_code_point lowers the text and the needle, then
// find_occurrence compares them as given and returns an offset into the text, or nullopt. That
// offset is good for the original text only because lowering never changes the length in these
// cases, so the first test checks sizes as well as letters. The middle test feeds find_occurrence
// directly with its wrap rules, and the last one joins both steps.
TEST(TextSearch, LowerCasingKeepsEveryPosition) {
    struct Case {
        std::wstring text, lowered;
    } cases[] = {
        {L"10 PRINT Print", L"10 print print"},
        {L"ŽLUŤOUČKÝ KŮŇ", L"žluťoučký kůň"},
        {L"ΣΑΣ", L"σασ"},           // no final sigma: that needs the context
        {L"İx", L"ix"},             // full mapping would give i and a combining dot
        {L"\u1E9E", L"\u00DF"},     // capital sharp s stays one character
        {L"\U00010400", L"\U00010428"},  // beyond the 16-bit plane
        {L"12 @#$", L"12 @#$"},
    };
    for (const Case& c : cases) {
        const std::wstring got = lower_each_code_point(c.text);
        EXPECT_EQ(got, c.lowered);
        // Equal size is what lets an offset in the lowered text serve as an offset in the
        // original. It holds for U+10400 too: that letter and its small form take the same number
        // of units, whether wchar_t has 16 or 32 bits.
        EXPECT_EQ(got.size(), c.text.size());
    }
}

TEST(TextSearch, OccurrenceFromTheCaretWithItsWrapRules) {
    constexpr auto fwd = FindDirection::forward;
    constexpr auto back = FindDirection::backward;
    const std::wstring two = L"10 print\n20 print";  // occurrences at 3 and 12
    const std::wstring one = L"10 print\n20 end";    // one occurrence at 3
    struct Case {
        const char* what;
        std::wstring text, needle;
        // May lie past the end of the text: 99 in a text of 17 units still gives the last
        // occurrence going backward.
        std::size_t caret;
        FindDirection direction;
        // True accepts an occurrence that starts at the caret; false starts one unit further on,
        // not one needle further, so "aa" in "aaaa" from 0 gives 1. Going backward, an occurrence
        // counts only if it ends at or before the caret: from 17 the one at 12 does (12 + 5), from
        // 14 it doesn't, and the answer is 3.
        bool from_current;
        std::optional<std::size_t> found;
    } cases[] = {
        {"find at the caret takes the occurrence there", two, L"print", 3, fwd, true, 3},
        {"find next from an occurrence goes on", two, L"print", 3, fwd, false, 12},
        {"find next from inside the last wraps to the top", two, L"print", 13, fwd, false, 3},
        {"find next with one occurrence comes back to it", one, L"print", 3, fwd, false, 3},
        {"find next from the text's end wraps", one, L"print", 15, fwd, false, 3},
        {"find below the caret first", two, L"20", 0, fwd, true, 9},
        {"find from the very start, nowhere", one, L"goto", 0, fwd, true, std::nullopt},
        {"find next from the start, nowhere", one, L"goto", 0, fwd, false, std::nullopt},
        {"find from mid-text, nowhere", one, L"goto", 7, fwd, true, std::nullopt},
        {"find only above the caret wraps", one, L"10", 5, fwd, true, 0},
        {"overlapping occurrences one character on", L"aaaa", L"aa", 0, fwd, false, 1},
        {"previous that ends at the caret", two, L"print", 17, back, false, 12},
        {"previous skips the one the caret is in", two, L"print", 14, back, false, 3},
        {"previous with the caret at an occurrence's start", two, L"print", 12, back, false, 3},
        {"previous with none before the caret takes the last", two, L"print", 5, back, false, 12},
        {"previous at the start takes the last", two, L"print", 0, back, false, 12},
        {"previous with one occurrence under the caret", one, L"print", 3, back, false, 3},
        {"previous, nowhere", one, L"goto", 10, back, false, std::nullopt},
        {"previous past the end of the text", two, L"print", 99, back, false, 12},
        {"an empty search text finds nothing", two, L"", 3, fwd, true, std::nullopt},
        {"a search text longer than the text", L"ab", L"abc", 0, fwd, true, std::nullopt},
        {"previous in overlapping occurrences", L"aaaa", L"aa", 3, back, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_occurrence(c.text, c.needle, c.caret, c.direction, c.from_current), c.found) << c.what;
    }
}

TEST(TextSearch, LetterCaseIsIgnoredAndPositionsAreTheEditors) {
    const std::wstring text = L"10 İF X THEN PRINT\n20 Print \"ŽLUŤ\"\n30 pRiNt žluť";
    struct Case {
        std::wstring typed;
        std::size_t caret;
        std::optional<std::size_t> found;
    } cases[] = {
        {L"print", 0, 13}, {L"PRINT", 14, 22}, {L"Print", 23, 38}, {L"žluť", 0, 29}, {L"ŽLUŤ", 30, 44}, {L"if", 0, 3},
    };
    for (const Case& c : cases) {
        // Both sides are lowered here by the caller; find_occurrence gets no original text.
        const auto found = find_occurrence(lower_each_code_point(text), lower_each_code_point(c.typed), c.caret,
                                           FindDirection::forward, true);
        EXPECT_EQ(found, c.found) << c.caret;
        if (found) {
            // Cuts the found piece out of the original text, so an offset valid only in the
            // lowered copy would show up here.
            EXPECT_EQ(lower_each_code_point(text.substr(*found, c.typed.size())), lower_each_code_point(c.typed));
        }
    }
}

}  // namespace
}  // namespace tolvan
