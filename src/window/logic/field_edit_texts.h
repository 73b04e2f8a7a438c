#pragma once
// What the input field's clipboard and deletion keys say, and the text a
// paste puts into the one-line field.
#include <string>
#include <string_view>

namespace tolvan {

enum class FieldTextAction { select_all, copy, cut, paste, delete_selection };

// The translated message for `text`: up to 100 characters the text itself
// ("Copied, %s"), more than 100 the count ("Copied, %s characters.").
std::string field_text_message(FieldTextAction action, std::u32string_view text);

// A paste the field could hold only `went_in` of: the paste's message for
// that part, then "The field is full."; only that sentence when nothing
// went in.
std::string field_full_paste_message(std::u32string_view went_in);

// Every CR LF pair, then every CR, then every LF becomes one blank; a NUL
// becomes U+FFFD.
std::u32string single_line_paste(std::u32string_view text);

}  // namespace tolvan
