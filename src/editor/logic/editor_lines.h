#pragma once
// Line arithmetic on the editor's text, where every line end is one "\n"
// and a position is a character offset (the editor's own positions).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tolvan {

struct LineSpan {
    std::size_t start = 0;  // first character of the line
    std::size_t end = 0;    // the line end, or the end of the text
};

// The text line that holds `pos` (a position past the end counts as the
// last line).
LineSpan line_around(const std::wstring& text, std::size_t pos);

// The program line number a line's text carries: its first word, after the
// blanks, when that word is all decimal digits ("0010" is 10).
std::optional<std::int64_t> line_number_of(const std::wstring& line_text);

// What the position report says: the number the line carries (as the
// program line map reads it, the line's trailing blanks dropped), if any,
// and the 1-based column of `pos` in its line.
struct CaretPosition {
    std::optional<std::int64_t> line_number;
    std::int64_t column = 1;
};
CaretPosition caret_position(const std::wstring& text, std::size_t pos);

// True when the line at `pos` starts a program line whose number carries a
// breakpoint.
bool is_breakpoint_line(const std::wstring& text, std::size_t pos,
                        const std::function<bool(std::int64_t)>& has_breakpoint);

// The same, only on the first display row of the line: `row_start` is the
// position of the caret row's first character (a wrapped line's further
// rows start later and get no breakpoint tones).
bool is_breakpoint_line_start(const std::wstring& text, std::size_t pos, std::size_t row_start,
                              const std::function<bool(std::int64_t)>& has_breakpoint);

// The text of the caret row as the line announcement speaks it: trailing
// line ends dropped, blanks kept.
std::wstring announced_row_text(std::wstring row_text);

// The line around `pos` with blanks removed at both ends (the announcement's
// text when the control cannot place the caret on a row).
std::wstring trimmed_line_text(const std::wstring& text, std::size_t pos);

// A pasted text with every CR LF and every lone CR made one LF: the editor
// counts one character per line end, and a CR LF would be saved as CR CR LF.
std::wstring with_line_feeds(const std::wstring& text);

}  // namespace tolvan
