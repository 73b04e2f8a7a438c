/*
 * Measures texts in characters rather than bytes and raises a ValueError above the cap, using the
 * byte size to avoid most counting.
 */
#include "language/text_length.h"

#include "language/errors.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

void throw_text_too_long() {
    throw ValueError(format_message(_("The text would be too long (more than %d characters)."),
                                    std::vector<MessageArg>{static_cast<std::int64_t>(MAX_TEXT_LENGTH)}));
}

void check_text_length(std::string_view text) {
    // A character takes at least one byte: short texts need no count.
    if (text.size() > MAX_TEXT_LENGTH && code_point_count(text) > MAX_TEXT_LENGTH) throw_text_too_long();
}

void append_text(std::string& text, std::string_view more) {
    // Counting walks both texts, so the byte sum is tried first. Ten million two-byte characters
    // exceed the cap in bytes but still pass the count.
    if (text.size() + more.size() > MAX_TEXT_LENGTH &&
        code_point_count(text) + code_point_count(more) > MAX_TEXT_LENGTH)
        throw_text_too_long();
    text += more;
}

}  // namespace tolvan
