#pragma once
// The review copy of the output area: 24 rows of 80 one-character cells and
// a review cursor walked over it by character, word and row. Pure functions:
// the window turns each reply into speech or a sound.
#include <string>
#include <string_view>
#include <vector>

#include "window/logic/language_files.h"

namespace tolvan {

inline constexpr int REVIEW_ROWS = 24;
inline constexpr int REVIEW_COLS = 80;

// Each row holds exactly 80 code points; an empty cell is a space.
using ReviewGrid = std::vector<std::u32string>;

struct ReviewCursor {
    int row = 0;
    int col = 0;  // 0 to 80; 80 stands just after a row that fills all 80 columns
    bool operator==(const ReviewCursor&) const = default;
};

ReviewGrid blank_review_grid();
// The first 80 characters of each of the first 24 lines of the screen text.
ReviewGrid review_grid_from_screen(std::string_view screen_text);
// Rows as UTF-8 and back (the window keeps its copy as UTF-8 rows).
std::vector<std::string> review_grid_rows_utf8(const ReviewGrid& grid);
ReviewGrid review_grid_from_rows_utf8(const std::vector<std::string>& rows);

// The row's length without its trailing white space.
int stripped_row_length(const std::u32string& row);
bool review_row_is_blank(const std::u32string& row);
// Just after the last text of the screen (row 0, column 0 when it is blank).
ReviewCursor cursor_after_last_text(const ReviewGrid& grid);

// What a review step gives the user.
struct ReviewReply {
    enum class Kind { silent, speak, edge_click, invalid_key, close };
    Kind kind = Kind::silent;
    std::string text;  // for speak
    bool operator==(const ReviewReply&) const = default;
};

ReviewReply speak_reply(std::string text);

// The row at the cursor, or "Blank".
ReviewReply review_line_speech(const ReviewGrid& grid, ReviewCursor cursor);
// The word at the cursor (or just before it), "space" or "Blank"; silent
// outside the 80 columns.
ReviewReply review_word_speech(const ReviewGrid& grid, ReviewCursor cursor);
// The character by its spoken name, or itself; "Blank" in a blank row.
ReviewReply review_char_speech(const ReviewGrid& grid, ReviewCursor cursor, const PronunciationMap& names);
// "line %(line)s, column %(col)s", both counted from 1.
ReviewReply review_position_report(ReviewCursor cursor);

// The moves change the cursor and say where it went, or leave it and give
// the edge click.
ReviewReply review_move_char(const ReviewGrid& grid, ReviewCursor& cursor, int delta,
                             const PronunciationMap& names);
ReviewReply review_move_line(const ReviewGrid& grid, ReviewCursor& cursor, int delta);
ReviewReply review_move_word(const ReviewGrid& grid, ReviewCursor& cursor, int delta);

// The review key map without the Ctrl key alone (the window stops the
// speech for that itself). Shift changes nothing. A modifier key pressed
// alone (Shift, Alt, Super, AltGr) begins a combination or a switch away
// from the window: silent, never the invalid-key tone.
enum class ReviewKey { escape, home, end, f2, left, right, up, down, modifier, other };
ReviewReply review_key(const ReviewGrid& grid, ReviewCursor& cursor, ReviewKey key, bool ctrl,
                       const PronunciationMap& names);

}  // namespace tolvan
