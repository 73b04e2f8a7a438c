// The review grid and its cursor rules. Columns count code points.
#include "console/logic/virtual_screen_grid.h"

#include <algorithm>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

bool white(char32_t c) { return is_unicode_space(c); }

bool row_in_range(int row) { return row >= 0 && row < REVIEW_ROWS; }
bool col_in_range(int col) { return col >= 0 && col < REVIEW_COLS; }

std::u32string blank_row() { return std::u32string(REVIEW_COLS, U' '); }

ReviewReply edge_click() { return ReviewReply{ReviewReply::Kind::edge_click, {}}; }

}  // namespace

ReviewReply speak_reply(std::string text) { return ReviewReply{ReviewReply::Kind::speak, std::move(text)}; }

ReviewGrid blank_review_grid() { return ReviewGrid(REVIEW_ROWS, blank_row()); }

// Lines after row 24 are ignored, and rows the text does not reach stay blank.
ReviewGrid review_grid_from_screen(std::string_view screen_text) {
    ReviewGrid grid = blank_review_grid();
    std::size_t start = 0;
    for (int row = 0; row < REVIEW_ROWS; ++row) {
        const std::size_t end = screen_text.find('\n', start);
        const std::u32string line =
            to_code_points(screen_text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // Replaces as many cells as it writes, so the row stays exactly 80 long: a line of 3
        // characters leaves 77 spaces behind it, and one of 100 loses its last 20.
        grid[row].replace(0, std::min<std::size_t>(line.size(), REVIEW_COLS), line, 0, REVIEW_COLS);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return grid;
}

// Rows keep their trailing spaces, so each comes out at its full width.
std::vector<std::string> review_grid_rows_utf8(const ReviewGrid& grid) {
    std::vector<std::string> rows;
    rows.reserve(grid.size());
    for (const auto& row : grid) rows.push_back(from_code_points(row));
    return rows;
}

// The result is 24 by 80 whatever comes in: surplus rows and characters are dropped, missing ones
// stay spaces. The functions below index the grid by the fixed sizes and rely on this.
ReviewGrid review_grid_from_rows_utf8(const std::vector<std::string>& rows) {
    ReviewGrid grid = blank_review_grid();
    for (std::size_t i = 0; i < rows.size() && i < grid.size(); ++i) {
        const std::u32string row = to_code_points(rows[i]);
        grid[i].replace(0, std::min<std::size_t>(row.size(), REVIEW_COLS), row, 0, REVIEW_COLS);
    }
    return grid;
}

// Only the end is trimmed, so leading spaces count: "  ab " has length 4. The result doubles as
// the column just after the text, which is 80 for a full row.
int stripped_row_length(const std::u32string& row) {
    std::size_t n = row.size();
    while (n > 0 && white(row[n - 1])) --n;
    return static_cast<int>(n);
}

bool review_row_is_blank(const std::u32string& row) { return stripped_row_length(row) == 0; }

// When the last text fills its row, the column is 80, one past the last cell; the character and
// word speech are silent there, while the line speech still reads the row.
ReviewCursor cursor_after_last_text(const ReviewGrid& grid) {
    for (int row = REVIEW_ROWS - 1; row >= 0; --row) {
        const int len = stripped_row_length(grid[row]);
        if (len > 0) return {row, len};
    }
    return {0, 0};
}

// The column plays no part, and leading spaces stay in the spoken text.
ReviewReply review_line_speech(const ReviewGrid& grid, ReviewCursor cursor) {
    if (!row_in_range(cursor.row)) return speak_reply(_("Blank"));
    const std::u32string& row = grid[cursor.row];
    const int len = stripped_row_length(row);
    if (len == 0) return speak_reply(_("Blank"));
    return speak_reply(from_code_points(std::u32string_view(row).substr(0, len)));
}

// Widens from the cursor in both directions until white space. In "ab cd", column 2 is the space,
// but the scan to the left still takes in "ab"; column 3 gives "cd". On a space that follows
// another space both scans stop at once and the word is empty.
ReviewReply review_word_speech(const ReviewGrid& grid, ReviewCursor cursor) {
    if (!row_in_range(cursor.row) || !col_in_range(cursor.col)) return {};
    const std::u32string& t = grid[cursor.row];
    int start = cursor.col;
    while (start > 0 && !white(t[start - 1])) --start;
    int end = cursor.col;
    while (end < REVIEW_COLS && !white(t[end])) ++end;
    std::u32string_view word = std::u32string_view(t).substr(start, end - start);
    while (!word.empty() && white(word.front())) word.remove_prefix(1);
    while (!word.empty() && white(word.back())) word.remove_suffix(1);
    if (!word.empty()) return speak_reply(from_code_points(word));
    return speak_reply(review_row_is_blank(t) ? _("Blank") : _("space"));
}

// A space in a row that holds text is looked up in the names like any other character; "Blank" is
// kept for rows with nothing in them.
ReviewReply review_char_speech(const ReviewGrid& grid, ReviewCursor cursor, const PronunciationMap& names) {
    if (!row_in_range(cursor.row) || !col_in_range(cursor.col)) return {};
    const char32_t c = grid[cursor.row][cursor.col];
    if (c == U' ' && review_row_is_blank(grid[cursor.row])) return speak_reply(_("Blank"));
    const std::string text = utf8_from_code_point(c);
    const auto named = names.find(text);
    return speak_reply(named != names.end() ? named->second : text);
}

// There is no range check, so a cursor standing after a full row reports column 81.
ReviewReply review_position_report(ReviewCursor cursor) {
    return speak_reply(format_message(_("line %(line)s, column %(col)s"),
                                      NamedArgs{{"line", std::int64_t{cursor.row + 1}}, {"col", std::int64_t{cursor.col + 1}}}));
}

// The move is bounded by the 80 cells, not by the text, so the cursor may walk on over trailing
// spaces. A step right from column 79 clicks; column 80 is reached only by other ways, such as
// End, and a step left from it lands on 79.
ReviewReply review_move_char(const ReviewGrid& grid, ReviewCursor& cursor, int delta, const PronunciationMap& names) {
    const int col = cursor.col + delta;
    if (!col_in_range(col)) return edge_click();
    cursor.col = col;
    return review_char_speech(grid, cursor, names);
}

ReviewReply review_move_line(const ReviewGrid& grid, ReviewCursor& cursor, int delta) {
    const int row = cursor.row + delta;
    if (!row_in_range(row)) return edge_click();
    cursor.row = row;
    // No wish column: a shorter row pulls the column back for good.
    cursor.col = std::min(cursor.col, stripped_row_length(grid[row]));
    return review_line_speech(grid, cursor);
}

// Moves within the row only, and by one word whatever the size of delta; only its sign counts.
ReviewReply review_move_word(const ReviewGrid& grid, ReviewCursor& cursor, int delta) {
    if (!row_in_range(cursor.row)) return edge_click();
    const std::u32string& t = grid[cursor.row];
    const int d = delta > 0 ? 1 : -1;
    int p = cursor.col;
    // The scan may run off either end of the row, to -1 or 80, so each read of a cell is guarded
    // by this test.
    auto inside = [&] { return p >= 0 && p < REVIEW_COLS; };
    while (inside() && !white(t[p])) p += d;
    while (inside() && white(t[p])) p += d;
    if (d < 0 && p >= 0) {
        while (p > 0 && white(t[p - 1])) --p;
        while (p > 0 && !white(t[p - 1])) --p;
    }
    // With no further word to the right the scan ends at 80, and the cursor goes to column 79. The
    // next move right ends there again, finds the column unchanged and clicks.
    const int final_col = std::clamp(p, 0, REVIEW_COLS - 1);
    if (final_col == cursor.col) return edge_click();
    cursor.col = final_col;
    return review_word_speech(grid, cursor);
}

// Each key with a meaning returns from its case; only `other` leaves the switch and gets the
// invalid-key reply. Escape and F2 leave the cursor alone.
ReviewReply review_key(const ReviewGrid& grid, ReviewCursor& cursor, ReviewKey key, bool ctrl,
                       const PronunciationMap& names) {
    switch (key) {
        case ReviewKey::escape:
            return ReviewReply{ReviewReply::Kind::close, {}};
        case ReviewKey::home:
            if (ctrl) {
                cursor = {0, 0};
                return review_line_speech(grid, cursor);
            }
            cursor.col = 0;
            return review_char_speech(grid, cursor, names);
        case ReviewKey::end:
            if (ctrl) {
                // Stands when the whole grid is blank: Ctrl+End then goes to the bottom row,
                // unlike cursor_after_last_text, which goes to the top.
                cursor = {REVIEW_ROWS - 1, 0};
                for (int row = REVIEW_ROWS - 1; row >= 0; --row) {
                    if (const int len = stripped_row_length(grid[row]); len > 0) {
                        cursor = {row, len};
                        break;
                    }
                }
                return review_line_speech(grid, cursor);
            }
            // The cursor now stands after the text and not on a character of it, so the reply
            // names the place instead of a character.
            if (row_in_range(cursor.row)) cursor.col = stripped_row_length(grid[cursor.row]);
            return speak_reply(_("end of line"));
        case ReviewKey::f2:
            return review_position_report(cursor);
        case ReviewKey::left:
        case ReviewKey::right: {
            const int delta = key == ReviewKey::left ? -1 : 1;
            return ctrl ? review_move_word(grid, cursor, delta) : review_move_char(grid, cursor, delta, names);
        }
        case ReviewKey::up:
            return review_move_line(grid, cursor, -1);
        case ReviewKey::down:
            return review_move_line(grid, cursor, 1);
        case ReviewKey::modifier:
            return ReviewReply{ReviewReply::Kind::silent, {}};
        case ReviewKey::other:
            break;
    }
    return ReviewReply{ReviewReply::Kind::invalid_key, {}};
}

}  // namespace tolvan
