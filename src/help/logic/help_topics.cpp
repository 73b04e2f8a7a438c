/*
 * Turns a help folder into the rows the browser lists and speaks. build_help_topics reads the
 * index and then the page behind each local link, heading_items expands one of those topics from
 * the names already collected, and help_item_speech words a row of either list. Nothing is kept
 * between calls, and a file that cannot be read gives an empty result instead of an exception.
 */
#include "help/logic/help_topics.h"

#include <system_error>

#include "help/logic/help_index.h"
#include "language/file_bytes.h"
#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {
// Our pages are small; a runaway file is refused, never held whole.
constexpr std::size_t kMaxHelpFileBytes = 16 * 1024 * 1024;

// With the error code form a failed query counts as "not there" instead of throwing.
bool entry_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}
}  // namespace

std::string help_language(std::string_view code) {
    if (code == "cs" || code == "en" || code == "es" || code == "sk") return std::string(code);
    return "cs";
}

std::filesystem::path help_language_folder(const std::filesystem::path& help_root, std::string_view language) {
    const std::filesystem::path folder = help_root / help_language(language);
    // The Czech folder is returned unchecked; without an index there, build_help_topics gives an
    // empty list.
    return entry_exists(folder / "index.md") ? folder : help_root / "cs";
}

std::optional<std::string> read_help_text(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = read_file_bytes(path, kMaxHelpFileBytes);
    } catch (...) {
        return std::nullopt;
    }
    // One ill-formed sequence rejects the whole file, so the scanners get only well-formed text.
    if (!is_valid_utf8(bytes)) return std::nullopt;
    return normalize_line_ends(bytes);
}

std::vector<std::string> h2_headings_of(const std::filesystem::path& md_path) {
    const std::optional<std::string> text = read_help_text(md_path);
    return text ? scan_h2_sections(*text) : std::vector<std::string>{};
}

std::vector<HelpItem> build_help_topics(const std::filesystem::path& language_folder) {
    std::vector<HelpItem> topics;
    const std::optional<std::string> index = read_help_text(language_folder / "index.md");
    if (!index) return topics;
    // Two links to the same page make two topics, and the page is read for each.
    for (HelpLink& link : scan_help_links(*index)) {
        if (is_remote_target(link.target)) continue;
        HelpItem topic;
        topic.md_path = language_folder / page_file_name(link.target);
        topic.headings = h2_headings_of(topic.md_path);
        // A page that cannot be read has no headings either, so its topic stays in the list as a
        // plain one.
        topic.type = topic.headings.empty() ? HelpItemType::topic : HelpItemType::expandable;
        topic.label = std::move(link.label);
        topics.push_back(std::move(topic));
    }
    return topics;
}

std::vector<HelpItem> heading_items(const HelpItem& topic) {
    std::vector<HelpItem> items;
    HelpItem whole;
    whole.label = _("Show from beginning");
    whole.type = HelpItemType::show_from_start;
    whole.md_path = topic.md_path;
    whole.topic_label = topic.label;
    items.push_back(std::move(whole));
    // The whole page is row 0, so the first section is row 1 and the list is never empty.
    for (const std::string& heading : topic.headings) {
        HelpItem section;
        section.label = heading;
        section.type = HelpItemType::heading;
        section.md_path = topic.md_path;
        section.heading_text = heading;
        section.topic_label = topic.label;
        items.push_back(std::move(section));
    }
    return items;
}

std::string help_item_speech(const std::vector<HelpItem>& items, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return {};
    const HelpItem& item = items[static_cast<std::size_t>(index)];
    if (item.type == HelpItemType::expandable) return item.label + ", " + _("Expandable");
    return item.label;
}

HtmlHelpPage html_help_page(const std::filesystem::path& program_folder, std::string_view language) {
    // For "sk" this tries Help/sk/index.html and then Help/cs/index.html; for "cs" it tries the
    // same path twice, which changes nothing.
    for (const std::string& lang : {help_language(language), std::string("cs")}) {
        const std::string relative = "Help/" + lang + "/index.html";
        if (entry_exists(program_folder / relative)) return {relative, true};
    }
    return {"Help/cs/index.html", false};
}

}  // namespace tolvan
