#include "help/logic/markdown_text.h"

#include <string>

#include "window/logic/blank_chars.h"
#include "language/file_bytes.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The next `ch` at or after a position that only grows: remembered, so a
// text full of openers without a closer is still one pass.
class NextOf {
public:
    NextOf(std::string_view text, char ch) : text_(text), ch_(ch) {}
    std::size_t from(std::size_t pos) {
        if (!known_ || (found_ != npos && found_ < pos)) {
            found_ = text_.find(ch_, pos);
            known_ = true;
        }
        return found_;
    }

private:
    std::string_view text_;
    char ch_;
    std::size_t found_ = npos;
    bool known_ = false;
};

// "!\[([^\]]*)\]\([^\)]*\)" (image) or "\[([^\]]+)\]\([^\)]*\)" (link),
// each match replaced by its bracketed text.
std::string replace_bracketed(std::string_view s, bool image) {
    std::string out;
    out.reserve(s.size());
    NextOf close_bracket(s, ']');
    NextOf close_paren(s, ')');
    const std::size_t opener = image ? 2 : 1;
    std::size_t i = 0;
    while (i < s.size()) {
        const bool starts = image ? (s[i] == '!' && i + 1 < s.size() && s[i + 1] == '[') : s[i] == '[';
        if (starts) {
            const std::size_t label = i + opener;
            const std::size_t p = close_bracket.from(label);
            const bool label_ok = p != npos && (image || p > label);
            if (label_ok && p + 1 < s.size() && s[p + 1] == '(') {
                const std::size_t q = close_paren.from(p + 2);
                if (q != npos) {
                    out.append(s.substr(label, p - label));
                    i = q + 1;
                    continue;
                }
            }
        }
        out.push_back(s[i]);
        ++i;
    }
    return out;
}

bool run_of(std::string_view s, std::size_t at, char ch, std::size_t n) {
    if (at + n > s.size()) return false;
    for (std::size_t k = at; k < at + n; ++k)
        if (s[k] != ch) return false;
    return true;
}

// "X{n}([^X\n]+)X{n}" replaced by its group.
std::string replace_delimited(std::string_view s, char ch, std::size_t n) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ch && run_of(s, i, ch, n)) {
            const std::size_t j = i + n;
            std::size_t k = j;
            while (k < s.size() && s[k] != ch && s[k] != '\n') ++k;
            if (k > j && run_of(s, k, ch, n)) {
                out.append(s.substr(j, k - j));
                i = k + n;
                continue;
            }
        }
        out.push_back(s[i]);
        ++i;
    }
    return out;
}

// "`+([^`\n]+)`+" replaced by its group.
std::string replace_code_spans(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '`') {
            out.push_back(s[i]);
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && s[j] == '`') ++j;
        std::size_t k = j;
        while (k < s.size() && s[k] != '`' && s[k] != '\n') ++k;
        if (k > j && k < s.size() && s[k] == '`') {
            out.append(s.substr(j, k - j));
            while (k < s.size() && s[k] == '`') ++k;
            i = k;
        } else {
            // A match from any backtick of this run would start its text at
            // the same place: none of them can match.
            out.append(s.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

// The code point at `pos` is a blank one; `pos` moves past it.
bool blank_at(std::string_view s, std::size_t& pos) {
    char32_t cp = 0;
    std::size_t next = pos;
    if (!next_code_point(s, next, cp) || !is_blank_char(cp)) return false;
    pos = next;
    return true;
}

// "^\[[^\]]+\]:\s+\S"
bool is_link_reference(std::string_view line) {
    if (line.empty() || line[0] != '[') return false;
    const std::size_t p = line.find(']', 1);
    if (p == npos || p < 2 || p + 1 >= line.size() || line[p + 1] != ':') return false;
    std::size_t pos = p + 2;
    if (!blank_at(line, pos)) return false;
    while (blank_at(line, pos)) {
    }
    return pos < line.size();
}

// "^##\s+(.+)$": a blank after the two number signs and anything after it.
bool is_section_heading(std::string_view line) {
    if (line.substr(0, 2) != "##") return false;
    std::size_t pos = 2;
    return blank_at(line, pos) && pos < line.size();
}

// "^#{1,6}\s+": the number of number signs, or 0 when it is no heading.
std::size_t heading_marks(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == '#') ++n;
    if (n < 1 || n > 6) return 0;
    std::size_t pos = n;
    return blank_at(line, pos) ? n : 0;
}

// A "|" and else only "|", "-", ":" and blanks.
bool is_table_separator(std::string_view line) {
    if (line.find('|') == npos) return false;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '|' || c == '-' || c == ':') {
            ++pos;
        } else if (!blank_at(line, pos)) {
            return false;
        }
    }
    return true;
}

// Length of the line end at `pos` (0 when there is none): LF, CR LF, CR, VT,
// FF, U+001C-U+001E, U+0085, U+2028, U+2029.
std::size_t line_end_at(std::string_view s, std::size_t pos) {
    const char c = s[pos];
    if (c == '\r') return pos + 1 < s.size() && s[pos + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f' || c == '\x1C' || c == '\x1D' || c == '\x1E') return 1;
    if (s.compare(pos, 2, "\xC2\x85") == 0) return 2;
    if (s.compare(pos, 3, "\xE2\x80\xA8") == 0 || s.compare(pos, 3, "\xE2\x80\xA9") == 0) return 3;
    return 0;
}

}  // namespace

std::string inline_md_to_plain(std::string_view text) {
    std::string s = replace_bracketed(text, true);
    s = replace_bracketed(s, false);
    for (const char marker : {'*', '_'}) {
        for (std::size_t n = 3; n >= 1; --n) s = replace_delimited(s, marker, n);
    }
    return replace_code_spans(s);
}

PlainHelpText md_text_to_plain_with_headings(std::string_view page) {
    PlainHelpText result;
    result.text.reserve(page.size());
    std::size_t row = 0;
    auto add_line = [&](std::string_view line) {
        if (row > 0) result.text.push_back('\n');
        result.text.append(line);
        ++row;
    };
    std::size_t start = 0;
    std::size_t pos = 0;
    while (start < page.size()) {
        std::size_t end_length = 0;
        while (pos < page.size() && (end_length = line_end_at(page, pos)) == 0) ++pos;
        const std::string_view line = page.substr(start, pos - start);
        start = pos = pos + end_length;

        if (is_link_reference(line)) continue;
        if (is_section_heading(line)) {
            std::string heading = inline_md_to_plain(strip_blanks(line.substr(2)));
            result.headings.push_back({heading, row});
            add_line(heading);
        } else if (const std::size_t marks = heading_marks(line)) {
            add_line(inline_md_to_plain(strip_blanks(line.substr(marks))));
        } else if (is_table_separator(line)) {
            continue;
        } else {
            add_line(inline_md_to_plain(line));
        }
    }
    return result;
}

PlainHelpText md_to_plain_text_with_headings(const std::filesystem::path& md_path) {
    // Our own pages are small; a runaway file is refused, never held whole.
    constexpr std::size_t kMaxPageBytes = 16 * 1024 * 1024;
    std::string bytes;
    try {
        bytes = read_file_bytes(md_path, kMaxPageBytes);
    } catch (...) {
        bytes.clear();
        return {format_message(_("Could not load help file: %s"), {MessageArg(md_path.string())}), {}};
    }
    if (!is_valid_utf8(bytes))
        return {format_message(_("Could not load help file: %s"), {MessageArg(md_path.string())}), {}};
    return md_text_to_plain_with_headings(bytes);
}

}  // namespace tolvan
