/*
 * Finds the line around a character offset and derives from it the line number, column, breakpoint
 * state and text that the editor reports. line_around is the base: its callers take the half-open
 * span from start to end, then trim or parse it. It splits at line feeds alone, so pasted text
 * goes through with_line_feeds to turn carriage returns into them. Nothing is stored between
 * calls.
 */
#include "editor/logic/editor_lines.h"

#include <cwctype>
#include <limits>

#include "language/basic_line.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

}  // namespace

LineSpan line_around(const std::wstring& text, std::size_t pos) {
    if (pos > text.size()) pos = text.size();
    LineSpan span;
    // The backward search starts before `pos`, so a caret standing on a line feed belongs to the
    // line it ends. In "10 A\n20 B", position 4 gives the span 0 to 4 and position 5 gives 5 to 9.
    // At 0, pos - 1 would wrap round and search the whole text.
    const std::size_t before = pos == 0 ? std::wstring::npos : text.rfind(L'\n', pos - 1);
    span.start = before == std::wstring::npos ? 0 : before + 1;
    const std::size_t after = text.find(L'\n', pos);
    span.end = after == std::wstring::npos ? text.size() : after;
    return span;
}

std::optional<std::int64_t> line_number_of(const std::wstring& line_text) {
    std::size_t i = 0;
    while (i < line_text.size() && is_blank(line_text[i])) ++i;
    std::size_t j = i;
    while (j < line_text.size() && !is_blank(line_text[j])) ++j;
    if (j == i) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t k = i; k < j; ++k) {
        const wchar_t c = line_text[k];
        // One other character voids the whole word: "10PRINT" has no number, while "10<tab>PRINT"
        // gives 10 because the tab already ended the word.
        if (c < L'0' || c > L'9') return std::nullopt;
        // The limit is tested before multiplying, since signed overflow is undefined. With
        // 922337203685477580 read so far, a final 7 still fits in 64 bits and a final 8 is
        // rejected.
        const int digit = c - L'0';
        // A number too long for a line number is no line number.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

CaretPosition caret_position(const std::wstring& text, std::size_t pos) {
    if (pos > text.size()) pos = text.size();
    const LineSpan span = line_around(text, pos);
    CaretPosition result;
    result.column = static_cast<std::int64_t>(pos - span.start) + 1;
    // Blanks end the row's own text; only a space ends its number.
    std::u32string row(text.begin() + static_cast<long>(span.start), text.begin() + static_cast<long>(span.end));
    while (!row.empty() && is_unicode_space(row.back())) row.pop_back();
    result.line_number = text_line_number(row);
    return result;
}

bool is_breakpoint_line(const std::wstring& text, std::size_t pos,
                        const std::function<bool(std::int64_t)>& has_breakpoint) {
    const LineSpan span = line_around(text, pos);
    const auto number = line_number_of(text.substr(span.start, span.end - span.start));
    // The callback is asked only when the line has a number.
    return number && has_breakpoint(*number);
}

bool is_breakpoint_line_start(const std::wstring& text, std::size_t pos, std::size_t row_start,
                              const std::function<bool(std::int64_t)>& has_breakpoint) {
    return line_around(text, pos).start == row_start && is_breakpoint_line(text, pos, has_breakpoint);
}

std::wstring announced_row_text(std::wstring row_text) {
    while (!row_text.empty() && (row_text.back() == L'\r' || row_text.back() == L'\n')) row_text.pop_back();
    return row_text;
}

std::wstring trimmed_line_text(const std::wstring& text, std::size_t pos) {
    const LineSpan span = line_around(text, pos);
    // On a line of blanks alone `first` runs up to `last`, the second loop does nothing and the
    // result is empty.
    std::size_t first = span.start, last = span.end;
    while (first < last && is_blank(text[first])) ++first;
    while (last > first && is_blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::wstring with_line_feeds(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(L'\n');
        // Skips the line feed of a pair, so "a\r\nb\rc" becomes "a\nb\nc".
        if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    }
    return out;
}

}  // namespace tolvan
