/*
 * Scans help text already in memory and never touches the disk: an index gives label and target
 * pairs, a target gives a page file name, a page gives its section names. The functions share no
 * state, but scan_h2_sections ends lines at LF alone, so text with CR has to pass through
 * normalize_line_ends first. Results are copies and outlive the scanned text.
 */
#include "help/logic/help_index.h"

#include <algorithm>

#include "window/logic/blank_chars.h"
#include "help/logic/markdown_text.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Folds only the letters of `text`, so `suffix` must be given in lower case.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        const char lower = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
        return lower == b;
    });
}

// The end of the run of white space (line ends included) from `pos`.
std::size_t skip_blanks(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        char32_t cp = 0;
        if (!next_code_point(text, next, cp) || !is_blank_char(cp)) break;
        pos = next;
    }
    return pos;
}

std::size_t line_end(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find('\n', pos);
    return end == npos ? text.size() : end;
}

}  // namespace

std::vector<HelpLink> scan_help_links(std::string_view text) {
    std::vector<HelpLink> links;
    std::size_t i = 0;
    // The next "]" and ")" only move forward, so a text of openers without
    // closers is still one pass.
    std::size_t next_bracket = text.find(']');
    std::size_t next_paren = text.find(')');
    auto next_of = [&](char ch, std::size_t& cached, std::size_t from) {
        // Searches again only when the remembered closer lies behind `from`. A npos stays, since
        // nothing can follow once a search from an earlier place failed; this holds only while the
        // positions passed grow.
        if (cached != npos && cached < from) cached = text.find(ch, from);
        return cached;
    };
    while ((i = text.find('[', i)) != npos) {
        const std::size_t label = i + 1;
        const std::size_t close = next_of(']', next_bracket, label);
        if (close == npos) break;
        if (close > label && close + 1 < text.size() && text[close + 1] == '(') {
            const std::size_t target = close + 2;
            const std::size_t end = next_of(')', next_paren, target);
            if (end == npos) break;
            if (end > target) {
                links.push_back({std::string(text.substr(label, close - label)),
                                 std::string(text.substr(target, end - target))});
                i = end + 1;
                continue;
            }
        }
        // Resumes just after the rejected "[", so "[a]() [b](c)" still yields b with target c
        // although the first target is empty.
        i = label;
    }
    return links;
}

bool is_remote_target(std::string_view target) {
    return target.starts_with("http://") || target.starts_with("https://");
}

std::string page_file_name(std::string_view target) {
    std::string name(target);
    // At most one ending is cut: "A.HTML" becomes "A.md", while "guide.htm" matches neither and
    // ends as "guide.htm.md".
    for (std::string_view ext : {".html", ".md"}) {
        if (ends_with_ignoring_case(name, ext)) {
            name.resize(name.size() - ext.size());
            name += ".md";
            break;
        }
    }
    if (!ends_with_ignoring_case(name, ".md")) name += ".md";
    return name;
}

std::vector<std::string> scan_h2_sections(std::string_view text) {
    std::vector<std::string> sections;
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t next_line = line_end(text, line) + 1;
        if (text.substr(line).starts_with("##")) {
            const std::size_t after = line + 2;
            const std::size_t blanks_end = skip_blanks(text, after);
            std::size_t name_start = npos;
            // A third number sign stops skip_blanks at `after`, so "### x" gives no section here.
            if (blanks_end > after && blanks_end < text.size()) {
                name_start = blanks_end;
            } else if (blanks_end > after) {
                // Only white space to the end of the text: the match gives
                // back white space until one that is not a line end starts
                // the name (which then strips to nothing).
                for (std::size_t p = blanks_end; p-- > after + 1;) {
                    // Continuation bytes are passed over so that a name starts on the first byte
                    // of a character. The byte at `after` is not tried, as a blank must remain
                    // before the name: a final "## " gives no section, "##", LF, space gives one
                    // with an empty name.
                    if ((static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) continue;
                    if (text[p] != '\n') {
                        name_start = p;
                        break;
                    }
                }
            }
            if (name_start != npos) {
                const std::size_t name_end = line_end(text, name_start);
                sections.push_back(inline_md_to_plain(strip_blanks(text.substr(name_start, name_end - name_start))));
                // The name may stand lines below its number signs. Going on after it keeps it from
                // being read twice: "## A" under a lone "##" is that heading's name, not a second
                // section.
                next_line = name_end + 1;
            }
        }
        line = next_line;
    }
    return sections;
}

std::string normalize_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // Takes the LF of a pair along with its CR, so CR CR LF gives two line ends, not
            // three.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace tolvan
