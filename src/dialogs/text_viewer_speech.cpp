// The text viewer's caret and selection speech: what lies under the caret
// after a key has moved it, and what a change of the selection added or
// removed. Each reads one row or one range of the control, never the whole
// text, so a key in a long text is answered at once.
#include <algorithm>
#include <string>

#include <wx/textctrl.h>

#include "window/logic/editor_caret_text.h"
#include "dialogs/control_text.h"
#include "window/logic/blank_chars.h"
#include "dialogs/text_viewer_dialog.h"
#include "window/logic/selection_speech.h"
#include "language/lang.h"
#include "language/unicode_text.h"

namespace tolvan {

// None before the start and from the last position on. Elsewhere the caret's row is turned into
// code points and indexed by column. The row is taken to end before its line feed, so a column at
// or past its length stands for one: in the row "AB", column 1 gives B and column 2 a line feed.
std::optional<char32_t> TextViewerDialog::char_at(long pos) const {
    if (pos < 0 || pos >= text_ctrl_->GetLastPosition()) return std::nullopt;
    long col = 0;
    long row = 0;
    // With no row and column to be had, one position is read from the control itself. A carriage
    // return there is given as a line feed, so the callers need to test for one kind of line end
    // only.
    if (!text_ctrl_->PositionToXY(pos, &col, &row)) {
        const std::u32string one = to_code_points(control_range_utf8(*text_ctrl_, pos, pos + 1));
        if (one.empty()) return std::nullopt;
        return one[0] == U'\r' ? U'\n' : one[0];
    }
    const std::u32string line = to_code_points(row_text(row).utf8_string());
    if (col >= static_cast<long>(line.size())) return U'\n';
    return line[static_cast<std::size_t>(col)];
}

void TextViewerDialog::speak_char(char32_t ch) { speak(spoken_form(std::u32string(1, ch), *pronunciation_map_)); }

// A failure leaves the key unanswered instead of escaping into the timer that runs this.
void TextViewerDialog::announce_char() {
    try {
        const std::optional<char32_t> ch = char_at(text_ctrl_->GetInsertionPoint());
        if (!ch) edge_lr();
        else if (*ch == U'\n') newline_sound();
        else speak_char(*ch);
    } catch (...) {
    }
}

void TextViewerDialog::announce_word() {
    try {
        const long pos = text_ctrl_->GetInsertionPoint();
        if (pos >= text_ctrl_->GetLastPosition()) {
            edge_lr();
            return;
        }
        long col = 0;
        long row = 0;
        std::wstring line;
        if (text_ctrl_->PositionToXY(pos, &col, &row)) {
            line = row_text(row).ToStdWstring();
        } else {
            // The word ends at its row's end at the latest.
            col = 0;
            // This text starts at the caret, so the column is 0 in it. The read is bounded to 4096
            // positions to keep a key in a long text quick.
            const wxString rest = wxString::FromUTF8(control_range_utf8(*text_ctrl_, pos, pos + 4096));
            line = rest.BeforeFirst('\n').BeforeFirst('\r').ToStdWstring();
        }
        // Tested before caret_word, because the row text carries no line feed to find. An empty
        // row ends here at column 0.
        if (col >= static_cast<long>(line.size())) {
            newline_sound();
            return;
        }
        const CaretItem word = caret_word(line, static_cast<std::size_t>(col));
        switch (word.kind) {
            case CaretItemKind::blank: speak(_("space")); break;
            case CaretItemKind::text: speak(wxString(word.text).utf8_string()); break;
            // Names only the first character. An empty text would make at() throw, which ends in
            // silence.
            case CaretItemKind::sign: speak_char(static_cast<char32_t>(word.text.at(0))); break;
            case CaretItemKind::line_end: newline_sound(); break;
            case CaretItemKind::end_of_text: edge_lr(); break;
        }
    } catch (...) {
    }
}

void TextViewerDialog::announce_line() {
    try {
        const long pos = text_ctrl_->GetInsertionPoint();
        long col = 0;
        long row = 0;
        std::string line;
        if (text_ctrl_->PositionToXY(pos, &col, &row)) {
            line = row_text(row).utf8_string();
        } else {
            // The logical line around the caret, from the text itself.
            const std::string text = control_text_utf8(*text_ctrl_);
            const std::u32string before = to_code_points(text);
            const auto at = static_cast<std::size_t>(std::max(0L, std::min<long>(pos, before.size())));
            // The search back starts one before the caret, so a caret on a line feed belongs to
            // the line it ends; at 0 there is nothing before it and the subtraction would wrap. In
            // "AB", line feed, "CD", caret 2 gives start 0 and end 2, "AB"; caret 3 finds the line
            // feed at 2 and gives start 3 and end 5, "CD".
            const std::size_t lf = at == 0 ? std::u32string::npos : before.rfind(U'\n', at - 1);
            const std::size_t start = lf == std::u32string::npos ? 0 : lf + 1;
            const std::size_t end = std::min(before.find(U'\n', at), before.size());
            line = from_code_points(std::u32string_view(before).substr(start, end - start));
        }
        speak(holds_only_blanks(line) ? _("Blank") : line);
    } catch (...) {
    }
}

// Speaks the difference between the control's selection and the remembered one. Moving without
// Shift and a successful find set the remembered pair to -1, so the next selection is not compared
// with an old one.
void TextViewerDialog::handle_selection_change() {
    try {
        long from = 0;
        long to = 0;
        text_ctrl_->GetSelection(&from, &to);
        const SelectionChange change =
            selection_change({from, to}, {last_selection_from, last_selection_to}, SelectionSpeechOptions{});
        // Stored before the early return and before the text is read, so a change that is not
        // spoken still becomes the base of the next comparison.
        last_selection_from = change.remembered.from;
        last_selection_to = change.remembered.to;
        if (change.kind == SelectionChangeKind::none) return;
        // A counted selection is never read: its length is its count.
        const std::u32string piece = change.kind == SelectionChangeKind::counted
                                         ? std::u32string()
                                         : to_code_points(control_range_utf8(*text_ctrl_, change.from, change.to));
        if (const auto message = selection_change_message(change, piece, *pronunciation_map_)) speak(*message);
    } catch (...) {
    }
}

}  // namespace tolvan
