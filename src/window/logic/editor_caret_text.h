#pragma once
// What the editor's caret is on, as its character and word announcements
// say it. Positions index the editor text directly (one "\n" per line end).
#include <cstddef>
#include <string>

namespace tolvan {

enum class CaretItemKind {
    end_of_text,  // the edge sound, nothing spoken
    line_end,     // the new-line sound, nothing spoken
    blank,        // the word announcement says "space"
    text,         // spoken as it stands (a character, or a run of letters and digits)
    sign,         // one character spoken by its name
};

struct CaretItem {
    CaretItemKind kind = CaretItemKind::end_of_text;
    std::wstring text;
    // The character is the last before a line end or the end of the text.
    bool last_of_line = false;
};

// The character at `pos`: `text` (with last_of_line), a line end or the end.
CaretItem caret_character(const std::wstring& text, std::size_t pos);

// The word that begins at `pos`, not the word the caret stands in: on the
// I of PRINT it is INT. Other characters are a sign of their own.
CaretItem caret_word(const std::wstring& text, std::size_t pos);

}  // namespace tolvan
