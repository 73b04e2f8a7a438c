#pragma once
// A help page in Markdown as plain text for the viewer, and its second-level
// headings with the rows they stand on. Hand-written matchers, each a
// single pass: pages may hold very long lines.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

struct MdHeading {
    std::string text;  // exactly the text of its row
    std::size_t row;   // 0-based line of the plain text
};

struct PlainHelpText {
    std::string text;  // lines joined with LF, no LF after the last
    std::vector<MdHeading> headings;
};

// Inline markup removed, in this order: images (alt text kept), links (link
// text kept), text between three, two, one asterisks, then three, two, one
// underscores (none of them across a line end), then code spans. Word
// boundaries are not looked at: "a__b__c" becomes "abc".
std::string inline_md_to_plain(std::string_view text);

// The page's text (already read) as plain text with its "## " headings:
// link reference definitions and table separator rows are dropped, other
// headings lose their number signs, every kept line loses its inline markup.
PlainHelpText md_text_to_plain_with_headings(std::string_view page);

// Reads the page as strict UTF-8 and converts it as above. A page that cannot
// be read gives "Could not load help file: %s" with the path, no headings.
PlainHelpText md_to_plain_text_with_headings(const std::filesystem::path& md_path);

}  // namespace tolvan
