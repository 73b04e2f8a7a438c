#pragma once
// What the voiced help browser lists: the topics of a language's
// "index.md" with the sections of their pages, the items of an expanded
// topic, the words a row speaks, and where the web help's page is.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

enum class HelpItemType { topic, expandable, show_from_start, heading };

// A topic (topic or expandable) or an item of an expanded topic.
struct HelpItem {
    std::string label;
    HelpItemType type = HelpItemType::topic;
    std::filesystem::path md_path;
    std::vector<std::string> headings;        // a topic's sections
    std::optional<std::string> heading_text;  // a section item's name
    std::string topic_label;                  // an item's topic
};

// cs, en, es or sk as given; anything else "cs". Only such a code becomes
// part of a path.
std::string help_language(std::string_view code);

// `help_root`/<language> when it holds "index.md", else `help_root`/cs.
std::filesystem::path help_language_folder(const std::filesystem::path& help_root, std::string_view language);

// The text of a help file: strict UTF-8, line ends as LF. None when it
// cannot be read or is not UTF-8.
std::optional<std::string> read_help_text(const std::filesystem::path& path);

// The sections of a page; none when it cannot be read.
std::vector<std::string> h2_headings_of(const std::filesystem::path& md_path);

// One topic per local link of the folder's "index.md", in link order;
// empty when the index cannot be read.
std::vector<HelpItem> build_help_topics(const std::filesystem::path& language_folder);

// "Show from beginning" (translated) and then one item per section.
std::vector<HelpItem> heading_items(const HelpItem& topic);

// The row's label, with ", Expandable" (translated) for a topic with
// sections; empty outside the list.
std::string help_item_speech(const std::vector<HelpItem>& items, long index);

// The web help's page, "Help/<language>/index.html" under the program
// folder, else the Czech one. `relative` is written with "/" as the user is
// told it; `found` is false when neither exists (`relative` then names the
// Czech page).
struct HtmlHelpPage {
    std::string relative;
    bool found = false;
};
HtmlHelpPage html_help_page(const std::filesystem::path& program_folder, std::string_view language);

}  // namespace tolvan
