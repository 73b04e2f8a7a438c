#pragma once
// Whether the editor holds changes since the last load or save.
#include <string_view>

namespace tolvan {

// True when `current` differs from `saved` in any character (blanks, line
// ends and letter case count), except that two blank texts (empty or white
// space only) never differ: an emptied editor has nothing to lose.
bool editor_text_is_dirty(std::string_view current, std::string_view saved);

// Empty or white space only.
bool is_blank_text(std::string_view text);

}  // namespace tolvan
