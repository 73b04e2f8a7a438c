// Help pages in Markdown as the viewer's plain text: the inline markup
// removed in its order, the line rules (link references and table
// separators dropped, headings kept as text, second-level ones listed with
// their rows), the line ends that split lines, and a page that cannot be read.
#include "help/logic/markdown_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "language/lang.h"

namespace tolvan {
namespace {

using Headings = std::vector<std::pair<std::string, std::size_t>>;

// Turns the headings into standard pairs, so that one EXPECT_EQ compares a whole list, with its
// order, texts and rows.
Headings pairs(const std::vector<MdHeading>& headings) {
    Headings out;
    for (const MdHeading& h : headings) out.emplace_back(h.text, h.row);
    return out;
}

// Several cases depend on the order and greed of the rules. In "****a***" the triple stars match
// first, starting at the first star, and leave "*a". In "``a`b``" the closing run may be shorter
// than the opening one, so "``a`" is used up and the last two backticks find no partner. Link text
// may cross a line end, but emphasis and code may not. Blanks around a star or letters around an
// underscore do not protect it.
TEST(MarkdownTextTest, InlineMarkup) {
    struct Case {
        const char* text;
        const char* plain;
    };
    const std::vector<Case> cases = {
        {"![A cat](cat.png) sits", "A cat sits"},
        {"![](empty.png)", ""},
        {"See [the manual](http://x/y) now", "See the manual now"},
        {"[](no-text)", "[](no-text)"},
        {"[a\nb](u)", "a\nb"},
        {"[[x](y)", "[x"},
        {"[open] (not a link)", "[open] (not a link)"},
        {"***all three***", "all three"},
        {"**bold** and *italic*", "bold and italic"},
        {"****a***", "*a"},
        {"**not\nacross**", "**not\nacross**"},
        {"___under___ __two__ _one_", "under two one"},
        {"first__second__third", "firstsecondthird"},
        {"snake_case_name", "snakecasename"},
        {"`PRINT` and ``LIST``", "PRINT and LIST"},
        {"``a`b``", "ab``"},
        {"`unclosed\n`", "`unclosed\n`"},
        {"**[bold link](u)**", "bold link"},
        {"a * b * c", "a  b  c"},
        {"plain text, 5 < 6", "plain text, 5 < 6"},
    };
    for (const Case& c : cases) EXPECT_EQ(inline_md_to_plain(c.text), c.plain) << c.text;
}

// A heading's row is the index of its line in the resulting text, not in the page. In the link
// reference case "## Usage" is the fourth source line, but the dropped reference leaves it at row
// 2. Exactly two signs put a heading in the list; one sign or three to six lose their marks
// without being listed, and seven are ordinary text.
TEST(MarkdownTextTest, LineRulesAndHeadingRows) {
    struct Case {
        const char* what;
        const char* page;
        const char* text;
        Headings headings;
    };
    const std::vector<Case> cases = {
        {"a first-line heading", "## Getting started\nText", "Getting started\nText", {{"Getting started", 0}}},
        {"other levels keep only their text", "# Title\n### Sub *part*\n###### Six\n####### Seven",
         "Title\nSub part\nSix\n####### Seven", {}},
        {"no blank after the signs", "##NoSpace\n#Tag", "##NoSpace\n#Tag", {}},
        {"the heading's text stripped and plain", "##   See [the **docs**](u)  \nx", "See the docs\nx",
         {{"See the docs", 0}}},
        {"two signs and one blank is an empty other heading", "## \nA", "\nA", {}},
        {"a link reference is dropped and not counted", "Intro\n[ref]: http://x\n\n## Usage\nrun",
         "Intro\n\nUsage\nrun", {{"Usage", 2}}},
        {"a reference needs something after the blank", "[ref]:\n[ref]: \n[]: x", "[ref]:\n[ref]: \n[]: x", {}},
        {"a table loses its separator row", "| a | b |\n|---|:-:|\n| 1 | 2 |\n## After", "| a | b |\n| 1 | 2 |\nAfter",
         {{"After", 2}}},
        {"dashes without a bar stay", "---\n- item\n> quote\n```\ncode\n```", "---\n- item\n> quote\n```\ncode\n```", {}},
        {"blank lines are rows", "## A\n\n\n## B", "A\n\n\nB", {{"A", 0}, {"B", 3}}},
        {"the same heading twice", "## Same\nx\n## Same", "Same\nx\nSame", {{"Same", 0}, {"Same", 2}}},
        {"a final line end adds no row", "a\n", "a", {}},
        {"two final line ends add one", "a\n\n", "a\n", {}},
        {"an empty page", "", "", {}},
    };
    for (const Case& c : cases) {
        // Names the case in the failure message of both checks below.
        SCOPED_TRACE(c.what);
        const PlainHelpText plain = md_text_to_plain_with_headings(c.page);
        EXPECT_EQ(plain.text, c.text);
        // Compared together with the text because each row is an index into it: a change in which
        // lines are dropped has to move both.
        EXPECT_EQ(pairs(plain.headings), c.headings);
    }
}

// The page has eleven separators and so twelve lines, with CR LF counting once, which puts the
// last line at row 11. In a literal a hex escape takes in every hex digit that follows it, so the
// letters right after the escapes must stay outside a to f, or the bytes would change.
TEST(MarkdownTextTest, EveryLineSeparatorEndsALine) {
    // LF, CR LF, CR, VT, FF, U+001C, U+001D, U+001E, U+0085, U+2028, U+2029.
    const std::string page =
        "a\nb\r\nc\rd\ve\ff\x1Cg\x1Dh\x1Ei\x1Fi\xC2\x85j\xE2\x80\xA8k\xE2\x80\xA9##\x1FL";
    const PlainHelpText plain = md_text_to_plain_with_headings(page);
    // U+001F separates no lines, but it is white space after the signs.
    EXPECT_EQ(plain.text, "a\nb\nc\nd\ne\nf\ng\nh\ni\x1Fi\nj\nk\nL");
    EXPECT_EQ(pairs(plain.headings), (Headings{{"L", 11}}));
}

// The bytes C2 A0 are U+00A0 and E3 80 80 are U+3000. The second line has a single sign, so it
// loses the mark and the blank but is not listed as a heading.
TEST(MarkdownTextTest, BlanksBeyondAsciiCount) {
    // A no-break space after the signs makes a heading; one around its text goes.
    const PlainHelpText plain = md_text_to_plain_with_headings("##\xC2\xA0Nb\xC2\xA0\n#\xE3\x80\x80Wide");
    EXPECT_EQ(plain.text, "Nb\nWide");
    EXPECT_EQ(pairs(plain.headings), (Headings{{"Nb", 0}}));
}

// Gives each test a folder of its own for real page files and removes it afterwards.
class MarkdownFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The failure text is compared in English, so the language must not depend on what an
        // earlier test left set.
        set_language("en");
        // The clock's tick count in the name keeps apart the folders of tests that run one after
        // another.
        dir = std::filesystem::temp_directory_path() /
              ("md_test_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir);
    }
    // GoogleTest calls this after a failed check too, so the folder does not stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the path so that a call can stand directly as an argument or a list element.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto path = dir / name;
        // Binary mode keeps line ends as given; text mode on Windows would turn each "\n" into
        // "\r\n". The stream is a temporary, so it is closed at the end of this statement and the
        // bytes are in the file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir;
};

// Three kinds of row appear here: one ended by CR LF, an empty one, and a heading ended by a lone
// CR. The heading is therefore at row 2, and the final CR LF adds no row.
TEST_F(MarkdownFileTest, PageReadAsUtf8WithAnyLineEnds) {
    const PlainHelpText plain =
        md_to_plain_text_with_headings(write("page.md", "# N\xC3\xA1vod\r\n\r\n## Za\xC4\x8D\xC3\xA1tek\rText\r\n"));
    EXPECT_EQ(plain.text, "N\xC3\xA1vod\n\nZa\xC4\x8D\xC3\xA1tek\nText");
    EXPECT_EQ(pairs(plain.headings), (Headings{{"Za\xC4\x8D\xC3\xA1tek", 2}}));
}

// Besides the missing file and the folder, two files hold bytes that are not valid UTF-8: E9
// followed by a line feed is an incomplete sequence, and ED A0 80 would encode a surrogate. The
// valid "## A" line in front of the surrogate must not show up either: a page is read whole or not
// at all.
TEST_F(MarkdownFileTest, UnreadablePageGivesTheFailureTextAndNoHeadings) {
    const std::vector<std::filesystem::path> pages = {
        dir / "missing.md",
        write("latin.md", "## Caf\xE9\n"),
        write("surrogate.md", "## A\n\xED\xA0\x80\n"),
        dir,  // a folder
    };
    for (const auto& page : pages) {
        const PlainHelpText plain = md_to_plain_text_with_headings(page);
        EXPECT_EQ(plain.text, "Could not load help file: " + page.string());
        EXPECT_TRUE(plain.headings.empty()) << page;
    }
}

}  // namespace
}  // namespace tolvan
