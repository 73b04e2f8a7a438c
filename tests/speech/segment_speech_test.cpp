/*
 * Runs pieces of text through three steps of segment speech: deciding whether a piece is just a
 * pause, trimming its edges, and turning semicolons into markup breaks. The break builder receives
 * the cleaned piece rather than the raw one, so the rows depend on that order. The second test
 * looks at the splitter by itself.
 */
#include "speech/segment_speech.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

struct PieceCase {
    std::string text;
    bool pause;
    std::string cleaned;
    std::optional<std::string> body;  // markup body when the cleaned piece has a semicolon
};

const std::string kBreak(SEMICOLON_BREAK);

TEST(SegmentSpeech, PausesCleaningAndSemicolonBreaks) {
    const std::vector<PieceCase> cases = {
        {"...", true, "", std::nullopt},
        {"?!", true, "", std::nullopt},
        {". . .", true, "", std::nullopt},
        {"  ;  ", true, "", std::nullopt},
        {"\xe2\x80\xa6", true, "", std::nullopt},  // the ellipsis character
        {"\xe2\x80\xa6\xe2\x80\xa6\xe2\x80\xa6!", false, "", std::nullopt},
        {"....", false, "", std::nullopt},
        {".\t.", false, "", std::nullopt},
        {"Hello.", false, "Hello", std::nullopt},
        {", and then", false, "and then", std::nullopt},
        {"  Hi there!  ", false, "Hi there", std::nullopt},
        {"a; b", false, "a; b", "a" + kBreak + "b"},
        {"a;;b", false, "a;;b", "a" + kBreak + "b"},
        {"a ; , ; b", false, "a ; , ; b", "a" + kBreak + "b"},
        {"a,;b", false, "a,;b", "a" + kBreak + "b"},
        {"a;b;c", false, "a;b;c", "a" + kBreak + "b" + kBreak + "c"},
        {"a, b", false, "a, b", std::nullopt},
        {"Tom & Jerry", false, "Tom & Jerry", std::nullopt},
        {"x<y; z", false, "x<y; z", "x&lt;y" + kBreak + "z"},
        {"1, 2; 3, 4", false, "1, 2; 3, 4", "1, 2" + kBreak + "3, 4"},
        {"a\xc2\xa0;\xc2\xa0" "b", false, "a\xc2\xa0;\xc2\xa0" "b", "a" + kBreak + "b"},  // no-break spaces
        {"   ", false, "", std::nullopt},
    };
    for (const auto& c : cases) {
        // The pause test is narrower than "all punctuation": three dots, spaced dots or one
        // ellipsis character count, while four dots or dots parted by a tab do not.
        EXPECT_EQ(is_punctuation_pause(c.text), c.pause) << c.text;
        EXPECT_EQ(clean_segment_text(c.text), c.cleaned) << c.text;
        // A lone ";" cleans to the empty string, so the builder then returns nullopt.
        EXPECT_EQ(semicolon_break_body(c.cleaned), c.body) << c.text;
    }
}

TEST(SegmentSpeech, SplittingKeepsTheTextBetweenGroups) {
    EXPECT_EQ(split_semicolon_groups("no semicolon"), std::nullopt);
    // Commas and spaces touching a semicolon belong to its group, so " ,; ,;" is one separator;
    // the comma inside "a,b" touches none and stays.
    EXPECT_EQ(split_semicolon_groups("a ,; ,;b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split_semicolon_groups("a,b ; c"), (std::vector<std::string>{"a,b", "c"}));
    // Groups at the edges leave no empty strings behind.
    EXPECT_EQ(split_semicolon_groups(";a;"), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace tolvan
