// The shipped help: in each of the four languages the index links only to
// pages that exist, the languages have the same topics, every page has
// sections and is linked, and the build staged every page with its HTML.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "help/logic/help_index.h"
#include "help/logic/help_topics.h"

namespace tolvan {
namespace {

// The first entry is the one the other languages are compared with.
const char* const kLanguages[] = {"cs", "en", "es", "sk"};

// TOLVAN_HELP_SOURCE_DIR is set by the build and leads to the written pages, as opposed to the
// staged copies under TOLVAN_STAGE_DIR.
std::filesystem::path source_folder(const std::string& lang) {
    return std::filesystem::path(TOLVAN_HELP_SOURCE_DIR) / lang;
}

// Returns bare file names of this folder alone, without sub-folders. A directory iterator has no
// fixed order, and the set makes two folders comparable.
std::set<std::string> md_files(const std::filesystem::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".md") out.insert(entry.path().filename().string());
    return out;
}

// Each language is checked by itself first, then its topic count and page order are kept for the
// comparison between languages.
TEST(HelpPagesTest, EveryIndexLinksOnlyToPagesWithSections) {
    std::vector<std::size_t> counts;
    std::vector<std::vector<std::string>> files;
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const std::filesystem::path folder = source_folder(lang);
        const std::vector<HelpItem> topics = build_help_topics(folder);
        // An index that cannot be read also gives an empty list, and the checks in the loop below
        // would then pass without testing anything.
        ASSERT_FALSE(topics.empty());
        counts.push_back(topics.size());
        std::set<std::string> linked;
        std::vector<std::string> order;
        for (const HelpItem& topic : topics) {
            SCOPED_TRACE(topic.label);
            EXPECT_TRUE(std::filesystem::is_regular_file(topic.md_path)) << topic.md_path;
            EXPECT_EQ(topic.type, HelpItemType::expandable);
            EXPECT_GE(topic.headings.size(), 2u);
            linked.insert(topic.md_path.filename().string());
            order.push_back(topic.md_path.filename().string());
        }
        // Every page is reachable from the index, and each once.
        std::set<std::string> pages = md_files(folder);
        // The index is the page that holds the links and is not expected to link to itself.
        pages.erase("index.md");
        // Equal sets rule out both a page without a link and a link without a page. They hide
        // repeats, so the sizes are compared as well: ten topics on nine pages would pass here and
        // fail on the next line.
        EXPECT_EQ(linked, pages);
        EXPECT_EQ(linked.size(), topics.size());
        files.push_back(order);
        // Links are written for the web help: "name.html".
        const std::optional<std::string> index = read_help_text(folder / "index.md");
        ASSERT_TRUE(index);
        for (const HelpLink& link : scan_help_links(*index))
            EXPECT_TRUE(link.target.ends_with(".html")) << link.target;
    }
    // Starts at 1, as every language is measured against entry 0. The vectors keep the order of
    // the links, which the sets above lose.
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i], counts[0]) << kLanguages[i];
        // The same pages in the same order.
        EXPECT_EQ(files[i], files[0]) << kLanguages[i];
    }
}

TEST(HelpPagesTest, EveryStagedPageHasItsHtml) {
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const std::filesystem::path staged = std::filesystem::path(TOLVAN_STAGE_DIR) / "Help" / lang;
        const std::set<std::string> sources = md_files(source_folder(lang));
        // Equality works both ways: a page missing from the stage fails, and so does a leftover
        // one whose source is gone.
        EXPECT_EQ(md_files(staged), sources);
        EXPECT_TRUE(std::filesystem::is_regular_file(staged / "index.html"));
        for (const std::string& md : sources) {
            // Cuts the three characters of ".md" before adding the new ending, so "keys.md" gives
            // "keys.html".
            const std::filesystem::path html = staged / (md.substr(0, md.size() - 3) + ".html");
            EXPECT_TRUE(std::filesystem::is_regular_file(html)) << html;
            const std::optional<std::string> page = read_help_text(html);
            // The next lines dereference the optional, so a page that could not be read has to end
            // the test here.
            ASSERT_TRUE(page) << html;
            EXPECT_NE(page->find("<html lang=\"" + std::string(lang) + "\">"), std::string::npos) << html;
            EXPECT_NE(page->find("<meta charset=\"utf-8\">"), std::string::npos) << html;
            // The index links to the rendered pages; a page has its sections.
            const char* expected = md == "index.md" ? "<a href=\"getting-started.html\">" : "<h2>";
            EXPECT_NE(page->find(expected), std::string::npos) << html;
        }
    }
}

// Runs the built renderer as its own process, with the source, the output and the language code as
// arguments, and then checks the written HTML. The input mixes plain Markdown with raw tags and a
// script link, so the result must keep the text and drop the markup.
TEST(HelpPagesTest, TheRendererDropsRawHtmlAndTitlesThePage) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "help_render_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "page.md", std::ios::binary)
        << "# Keys & <b>menus</b>\n\n<script>alert(1)</script>\n\n## One\n[bad](javascript:alert(1)) "
           "<img src=x onerror=alert(1)>\n";
    const std::string command = std::string(TOLVAN_BINARY_DIR) + "/tools/tolvan_render_help " +
                                (dir / "page.md").string() + " " + (dir / "page.html").string() + " sk";
    // A command that could not be run or that returned an error gives a value other than 0, and
    // there would be no page to check.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::optional<std::string> page = read_help_text(dir / "page.html");
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<html lang=\"sk\">"), std::string::npos);
    // The title comes from the first-level heading: its tags are gone, their text stays and the
    // ampersand is escaped.
    EXPECT_NE(page->find("<title>Keys &amp; menus</title>"), std::string::npos) << *page;
    EXPECT_EQ(page->find("<script"), std::string::npos) << *page;
    EXPECT_EQ(page->find("<img"), std::string::npos) << *page;
    EXPECT_EQ(page->find("<b>"), std::string::npos) << *page;
    EXPECT_EQ(page->find("javascript:"), std::string::npos) << *page;
    // Shows that the ordinary content after the dropped script block still comes through.
    EXPECT_NE(page->find("<h2>One</h2>"), std::string::npos) << *page;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tolvan
