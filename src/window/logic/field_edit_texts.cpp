/*
 * Words the messages for clipboard and deletion actions and flattens pasted text to one line. The
 * length of the text chooses between two translated forms of a message, and the report of a full
 * field builds on the paste message. Lengths count code points, so a letter of several UTF-8 bytes
 * counts once.
 */
#include "window/logic/field_edit_texts.h"

#include <vector>

#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

constexpr std::size_t kSpokenWholeUpTo = 100;

std::string short_form(FieldTextAction action) {
    switch (action) {
        case FieldTextAction::select_all: return _("Selected %s");
        case FieldTextAction::copy: return _("Copied, %s");
        case FieldTextAction::cut: return _("Cut, %s");
        case FieldTextAction::paste: return _("Pasted, %s");
        case FieldTextAction::delete_selection: return _("Deleted %s");
    }
    // Reached only by a value outside the enumeration, as the switch names every action. A new
    // action needs a form both here and in counted_form.
    return {};
}

std::string counted_form(FieldTextAction action) {
    switch (action) {
        case FieldTextAction::select_all: return _("Selected %s characters.");
        case FieldTextAction::copy: return _("Copied, %s characters.");
        case FieldTextAction::cut: return _("Cut %s characters.");
        case FieldTextAction::paste: return _("Pasted, %s characters.");
        case FieldTextAction::delete_selection: return _("Deleted %s characters.");
    }
    return {};
}

}  // namespace

std::string field_text_message(FieldTextAction action, std::u32string_view text) {
    if (text.size() > kSpokenWholeUpTo) {
        return format_message(counted_form(action),
                              std::vector<MessageArg>{static_cast<std::int64_t>(text.size())});
    }
    return format_message(short_form(action), std::vector<MessageArg>{from_code_points(text)});
}

std::string field_full_paste_message(std::u32string_view went_in) {
    const std::string full = _("The field is full.");
    if (went_in.empty()) return full;
    return field_text_message(FieldTextAction::paste, went_in) + " " + full;
}

std::u32string single_line_paste(std::u32string_view text) {
    std::u32string out;
    // Enough for any input, since no character grows into two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            out.push_back(U' ');
            // Steps over the LF of a pair, so "A\r\nB" becomes "A B", while "\n\n" gives two
            // blanks. The bound matters for a CR that ends the text.
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        } else if (c == U'\0') {
            out.push_back(U'\uFFFD');  // GTK would end the text there
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace tolvan
