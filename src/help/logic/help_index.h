#pragma once
// The voiced help's index and pages: the links of "index.md" that become
// topics, the page file a link names, and the "## " sections of a page.
// Hand-written scanners, each a single pass: help text is read as it comes.
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

struct HelpLink {
    std::string label;   // as written between the brackets
    std::string target;  // as written between the parentheses
};

// Every "[label](target)" of the text, label and target each at least one
// character, the label without "]" and the target without ")"; taken from
// the start on without overlap, wherever they stand (an image's too).
std::vector<HelpLink> scan_help_links(std::string_view text);

// A target that begins with "http://" or "https://", in lower case only.
bool is_remote_target(std::string_view target);

// The page a target names: a final ".html" or ".md" (any case) becomes
// ".md"; a name that still does not end in ".md" (any case) gets ".md".
// Nothing else is interpreted: "page.html#part" gives "page.html#part.md".
std::string page_file_name(std::string_view target);

// The section names of a page's text (line ends already LF): a line that
// begins "##" followed by white space, the name being the rest of the line
// after all that white space, line ends included, so a lone "##" names the
// next non-blank line. Names are stripped and lose their inline markup.
std::vector<std::string> scan_h2_sections(std::string_view text);

// CR LF and lone CR as LF.
std::string normalize_line_ends(std::string_view text);

}  // namespace tolvan
