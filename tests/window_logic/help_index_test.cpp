// The voiced help's index and sections: which links become topics and with
// which page, which lines of a page are sections and under what name, the
// language folder and its fallback, the heading items, the row speech and
// the web help's page, over small fixture folders.
#include "help/logic/help_index.h"
#include "help/logic/help_topics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "language/lang.h"

namespace tolvan {
namespace {

using Strings = std::vector<std::string>;
using Links = std::vector<std::pair<std::string, std::string>>;

// Turns the links into plain label and target pairs, which compare as whole lists, so a missing,
// extra or misplaced link fails the case.
Links pairs(const std::vector<HelpLink>& links) {
    Links out;
    for (const HelpLink& l : links) out.emplace_back(l.label, l.target);
    return out;
}

// The scan goes by the characters alone and knows no Markdown structure: tables, images and nested
// brackets get no special treatment. A label ends at the first "]" and a target at the first ")",
// and the search goes on behind the match. In "[a](b)](c)" the rest "](c)" has no opener left and
// gives nothing.
TEST(HelpIndexTest, LinksWhereverTheyStand) {
    struct Case {
        const char* what;
        const char* text;
        Links links;
    };
    const std::vector<Case> cases = {
        {"a list", "- [Start](start.html)\n- [Keys](keys.html)\n", {{"Start", "start.html"}, {"Keys", "keys.html"}}},
        {"several on a line, in a table", "| [a](x) | [b](y) |", {{"a", "x"}, {"b", "y"}}},
        {"an image gives its alt text and target", "![Logo](logo.png)", {{"Logo", "logo.png"}}},
        {"marks stay in the label", "[**Bold** topic](b.md)", {{"**Bold** topic", "b.md"}}},
        {"an empty label or target is no link", "[](x) [y]() [z](w)", {{"z", "w"}}},
        {"a blank between the parts is no link", "[a] (b)", {}},
        {"the label runs to the first ]", "[a [b](c)", {{"a [b", "c"}}},
        {"the target runs to the first )", "[a](b(c)d)", {{"a", "b(c"}}},
        {"a label may span lines", "[two\nlines](t)", {{"two\nlines", "t"}}},
        {"no closing parenthesis", "[a](b", {}},
        {"matches do not overlap", "[a](b)](c)", {{"a", "b"}}},
        {"plain text", "Nothing here.", {}},
    };
    // The trace names the failing case, as the lists alone would not tell which text they came
    // from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pairs(scan_help_links(c.text)), c.links);
    }
}

// One bracket opens the link and the other 199,999 are its label. The length also puts a load on
// the scan: matching that recursed once per character would go some 200,000 calls deep.
TEST(HelpIndexTest, ManyOpenersBeforeOneCloser) {
    const std::string text = std::string(200000, '[') + "](x)";
    // The first opener's label runs to the one "]"; the other openers are
    // inside it.
    EXPECT_EQ(pairs(scan_help_links(text)), (Links{{std::string(199999, '['), "x"}}));
}

TEST(HelpIndexTest, RemoteTargetsOnlyInLowerCase) {
    EXPECT_TRUE(is_remote_target("http://example.org"));
    EXPECT_TRUE(is_remote_target("https://example.org/a.html"));
    EXPECT_FALSE(is_remote_target("HTTP://example.org"));
    EXPECT_FALSE(is_remote_target("Https://example.org"));
    EXPECT_FALSE(is_remote_target("ftp://example.org"));
    EXPECT_FALSE(is_remote_target("start.html"));
}

TEST(HelpIndexTest, PageFileNames) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"intro.html", "intro.md"},       {"Intro.HTML", "Intro.md"},
        {"a.MD", "a.md"},                 {"basics", "basics.md"},
        {"notes.txt", "notes.txt.md"},    {"page.html#part", "page.html#part.md"},
        {"logo.png", "logo.png.md"},      {"HTTP://x.org", "HTTP://x.org.md"},
        {"sub/page.html", "sub/page.md"}, {"a.html.md", "a.html.md"},
        {"q.html?x=1", "q.html?x=1.md"},  {".md", ".md"},
    };
    for (const auto& [target, name] : cases) EXPECT_EQ(page_file_name(target), name) << target;
}

// Two signs at a line start need white space behind them, and that white space may include line
// ends. This is why a lone "##" reaches over blank lines to the next text, and why that line is
// then used up as a name even if it looks like a heading itself. At the end of the text "##  " has
// its white space and gives an empty name, while a bare "##" has none and gives no section.
TEST(HelpIndexTest, Sections) {
    struct Case {
        const char* what;
        const char* text;
        Strings sections;
    };
    const std::vector<Case> cases = {
        {"second-level headings in order", "# Title\n## One\ntext\n## Two\n", {"One", "Two"}},
        {"deeper levels are not sections", "### Three\n#### Four", {}},
        {"text directly after the signs is not", "##Tight\n## Loose", {"Loose"}},
        {"a lone ## takes the next non-blank line", "##\n\n   \nNext line\n## After", {"Next line", "After"}},
        {"a lone ## before a heading takes that line whole", "##\n## Inner", {"## Inner"}},
        {"a byte-order mark hides a first-line heading", "\xEF\xBB\xBF## Hidden\n## Seen", {"Seen"}},
        {"names are stripped and lose inline markup", "##   **Bold** [link](u) `code`  ", {"Bold link code"}},
        {"not at a line start", "text ## no", {}},
        {"only white space to the end gives an empty name", "## x\n##  ", {"x", ""}},
        {"a lone ## at the very end", "## x\n##", {"x"}},
        {"a no-break space counts as white space", "##\xC2\xA0Nb", {"Nb"}},
        {"the same section twice", "## Same\n## Same", {"Same", "Same"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scan_h2_sections(c.text), c.sections);
    }
}

// CR LF has to be taken as a pair before a lone CR is looked at, otherwise "a\r\nb" would gain an
// empty line.
TEST(HelpIndexTest, LineEndsBecomeLineFeeds) {
    EXPECT_EQ(normalize_line_ends("a\r\nb\rc\n\r\n"), "a\nb\nc\n\n");
}

// Gives each test a fresh folder under the system's temporary folder, which write() fills and
// TearDown deletes. Paths handed to write() are relative to root.
class HelpFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The row texts below, such as "Show from beginning" and "Expandable", are compared in
        // English, so the language must be set before a test builds any items.
        set_language("en");
        // The clock ticks in the name keep the folders of successive tests apart.
        root = std::filesystem::temp_directory_path() /
               ("help_test_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(root);
    }
    // GoogleTest calls this even after a failed ASSERT in the test body, so the folder goes away
    // in that case too.
    void TearDown() override { std::filesystem::remove_all(root); }
    // Parent folders are made as needed, so a test can name a deep path at once. Binary mode keeps
    // CR LF and malformed bytes exactly as given. The stream is a temporary that closes at the end
    // of its statement, so the file is complete when the test reads it.
    void write(const std::filesystem::path& relative, const std::string& bytes) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    std::filesystem::path root;
};

// The index decides, not the folder: Help/en exists here but holds no index.md, so English falls
// back to cs.
TEST_F(HelpFolderTest, LanguageFolderFallsBackToCzech) {
    write("Help/cs/index.md", "[a](a.html)");
    write("Help/en/other.md", "no index here");
    write("Help/sk/index.md", "[b](b.html)");
    EXPECT_EQ(help_language_folder(root / "Help", "en"), root / "Help" / "cs");
    EXPECT_EQ(help_language_folder(root / "Help", "sk"), root / "Help" / "sk");
    // A code outside the four never becomes part of a path.
    EXPECT_EQ(help_language_folder(root / "Help", "../sk"), root / "Help" / "cs");
    // help_language checks only the code and looks at no folder: es passes although this fixture
    // has no Spanish help.
    EXPECT_EQ(help_language("es"), "es");
    EXPECT_EQ(help_language("de"), "cs");
    EXPECT_EQ(help_language(""), "cs");
    // The Czech folder is taken even when it has no index.
    EXPECT_EQ(help_language_folder(root / "Nothing", "en"), root / "Nothing" / "cs");
}

// Of the eight links in the index, seven become topics, because the https one is dropped. Order
// and repeats are kept, so Start appears twice. A topic is expandable only when its page yields
// sections: a missing page, one that is not valid UTF-8 and one with deeper headings only all stay
// plain topics.
TEST_F(HelpFolderTest, TopicsFromTheIndex) {
    write("Help/en/index.md",
          "# Help\n\n- [Start](start.html)\n- [Remote](https://example.org/x.html)\n"
          "- [Shouting](HTTP://x)\n- [Flat](flat.html) and [Start](start.html)\n- [Gone](gone.html)\n"
          "- [Bad](bad.md)\n- [Crlf](crlf)\n");
    write("Help/en/start.md", "# Start\n\n## First steps\ntext\n## Keys\n");
    write("Help/en/flat.md", "# Flat\n### Only deeper\n");
    write("Help/en/bad.md", "## Not \xFF UTF-8\n");
    // The mixed line ends matter for the second name: unless the lone CR is turned into a line
    // feed, the section would be read as "Two" and "text" in one.
    write("Help/en/crlf.md", "## One\r\n\r\n## Two\rtext\r\n");
    const auto folder = root / "Help" / "en";
    const std::vector<HelpItem> topics = build_help_topics(folder);
    struct Want {
        std::string label;
        HelpItemType type;
        std::string file;
        Strings headings;
    };
    const std::vector<Want> want = {
        {"Start", HelpItemType::expandable, "start.md", {"First steps", "Keys"}},
        {"Shouting", HelpItemType::topic, "HTTP://x.md", {}},
        {"Flat", HelpItemType::topic, "flat.md", {}},
        {"Start", HelpItemType::expandable, "start.md", {"First steps", "Keys"}},
        {"Gone", HelpItemType::topic, "gone.md", {}},
        {"Bad", HelpItemType::topic, "bad.md", {}},
        {"Crlf", HelpItemType::expandable, "crlf.md", {"One", "Two"}},
    };
    // A difference in size stops the test here, before the loop indexes both lists with the same
    // i.
    ASSERT_EQ(topics.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].label);
        EXPECT_EQ(topics[i].label, want[i].label);
        EXPECT_EQ(topics[i].type, want[i].type);
        EXPECT_EQ(topics[i].md_path, folder / want[i].file);
        EXPECT_EQ(topics[i].headings, want[i].headings);
    }
}

// C3 starts a two-byte sequence that never ends, so the whole index is refused, including the
// well-formed link before it. A folder that does not exist gives the same empty list.
TEST_F(HelpFolderTest, AnUnreadableIndexGivesNoTopics) {
    write("Help/cs/index.md", "[a](a.html) \xC3");
    EXPECT_TRUE(build_help_topics(root / "Help" / "cs").empty());
    EXPECT_TRUE(build_help_topics(root / "Help" / "none").empty());
}

// A topic with two headings gives three items, since the entry for the whole page comes first.
// That entry has no heading_text, which sets it apart from a heading. Each item carries the page
// and label of its topic, so it can be used without the topic.
TEST_F(HelpFolderTest, HeadingItemsAndRowSpeech) {
    HelpItem topic;
    topic.label = "*Keys*";
    topic.type = HelpItemType::expandable;
    topic.md_path = root / "keys.md";
    topic.headings = {"Main window", "Editor"};
    const std::vector<HelpItem> items = heading_items(topic);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].label, "Show from beginning");
    EXPECT_EQ(items[0].type, HelpItemType::show_from_start);
    EXPECT_EQ(items[0].heading_text, std::nullopt);
    EXPECT_EQ(items[2].label, "Editor");
    EXPECT_EQ(items[2].type, HelpItemType::heading);
    EXPECT_EQ(items[2].heading_text, "Editor");
    for (const HelpItem& item : items) {
        EXPECT_EQ(item.md_path, topic.md_path);
        EXPECT_EQ(item.topic_label, "*Keys*");
    }
    HelpItem plain;
    // The type is left at its default here, and the speech is then the bare label with nothing
    // added.
    plain.label = "Plain";
    const std::vector<HelpItem> topics = {topic, plain};
    EXPECT_EQ(help_item_speech(topics, 0), "*Keys*, Expandable");
    EXPECT_EQ(help_item_speech(topics, 1), "Plain");
    // An index past either end, also -1, gives an empty text instead of reading outside the list.
    EXPECT_EQ(help_item_speech(topics, 2), "");
    EXPECT_EQ(help_item_speech(topics, -1), "");
    EXPECT_EQ(help_item_speech(items, 1), "Main window");
}

// The order of the writes matters, as each new file changes the answer: first nothing exists, then
// only the Czech page, then the English one. With no page at all the Czech path is still returned,
// with found false, so a caller has a path to name.
TEST_F(HelpFolderTest, HtmlHelpPage) {
    EXPECT_EQ(html_help_page(root, "en").relative, "Help/cs/index.html");
    EXPECT_FALSE(html_help_page(root, "en").found);
    write("Help/cs/index.html", "<p>cs</p>");
    EXPECT_EQ(html_help_page(root, "en").relative, "Help/cs/index.html");
    EXPECT_TRUE(html_help_page(root, "en").found);
    write("Help/en/index.html", "<p>en</p>");
    EXPECT_EQ(html_help_page(root, "en").relative, "Help/en/index.html");
    EXPECT_EQ(html_help_page(root, "xx").relative, "Help/cs/index.html");
    // A folder of that name counts as the page.
    std::filesystem::create_directories(root / "Help/sk/index.html");
    EXPECT_EQ(html_help_page(root, "sk").relative, "Help/sk/index.html");
}

}  // namespace
}  // namespace tolvan
