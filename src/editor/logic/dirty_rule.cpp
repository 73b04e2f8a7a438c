#include "editor/logic/dirty_rule.h"

#include "language/unicode_text.h"

namespace tolvan {

// Stops at the first character that is not white space: a program is
// never scanned whole.
bool is_blank_text(std::string_view text) { return strip_leading_space(text).empty(); }

bool editor_text_is_dirty(std::string_view current, std::string_view saved) {
    // Equal texts are clean; of differing ones only two blank texts are.
    if (current == saved) return false;
    return !(is_blank_text(current) && is_blank_text(saved));
}

}  // namespace tolvan
