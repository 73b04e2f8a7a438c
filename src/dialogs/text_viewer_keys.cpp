// The text viewer's key map: every key cuts the speech of the moment, the
// keys that move the caret stop continuous reading and are carried out by
// the control (Ctrl+Left and Ctrl+Right by us, with word-start stops), the
// result is spoken 10 ms later, an end of the text answers with its click,
// and every key not named here is swallowed.
#include <algorithm>
#include <string>

#include <wx/textctrl.h>

#include "window/key_helpers.h"
#include "window/one_shot_timers.h"
#include "window/logic/editor_word_stops.h"
#include "dialogs/control_text.h"
#include "dialogs/text_viewer_dialog.h"
#include "window/logic/field_edit_texts.h"
#include "window/text_clipboard.h"
#include "language/unicode_text.h"
#include "speech/sound_requests.h"

namespace tolvan {
namespace {

// Announcements wait for the control to have moved the caret.
constexpr int kAfterKeyMs = 10;

const ToneParams kSelectionTone{{200.0}, 50.0, 5};

bool is_page_up(int code) { return code == WXK_PAGEUP || code == WXK_NUMPAD_PAGEUP; }
bool is_page_down(int code) { return code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEDOWN; }

bool is_navigation(int code) {
    return is_left(code) || is_right(code) || is_up(code) || is_down(code) || is_home(code) || is_end(code) ||
           is_page_up(code) || is_page_down(code);
}

}  // namespace

void TextViewerDialog::later(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    timers_->start(kAfterKeyMs, [this, alive, fn = std::move(fn)] {
        const auto a = alive.lock();
        if (!a || !*a || closed_) return;
        fn();
    });
}

void TextViewerDialog::cut_speech() {
    try {
        tts_interrupt_event_.set();
        tts_queue_.put(Interrupt{});
    } catch (...) {
    }
}

void TextViewerDialog::on_key_down(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    // Dead keys and AltGr: no key.
    if (code == WXK_NONE) {
        event.Skip();
        return;
    }
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();

    if (code != WXK_SHIFT && code != WXK_CONTROL && code != WXK_ALT) cut_speech();
    if (code == WXK_CONTROL) {
        try {
            tts_interrupt_event_.set();
            // The queue is the main window's: it outlives the viewer.
            timers_->start(kAfterKeyMs, [stop = late_ctrl_stop(tts_queue_)] {
                try {
                    stop();
                } catch (...) {
                }
            });
        } catch (...) {
        }
        if (reading_) stop_reading();
        event.Skip();
        return;
    }

    const bool navigation = is_navigation(code);
    if (navigation && reading_) stop_reading();
    if (navigation && !shift) {
        long from = 0;
        long to = 0;
        text_ctrl_->GetSelection(&from, &to);
        if (from != to) sound_queue_.put(SoundCmd{kSelectionTone, nullptr});
        last_selection_from = -1;
        last_selection_to = -1;
    }
    if (navigation && shift) {
        if (ctrl && (is_left(code) || is_right(code))) {
            move_by_word(is_left(code), true);
        } else {
            event.Skip();
        }
        CallAfter([this] {
            if (!closed_) handle_selection_change();
        });
        return;
    }
    if (code == WXK_ESCAPE) {
        close();
        return;
    }
    if (code == WXK_SPACE && !ctrl && !shift) {
        if (reading_) stop_reading();
        else start_reading();
        return;
    }
    if (ctrl && !shift && code == 'A') {
        event.Skip();
        CallAfter([this] {
            if (!closed_) handle_selection_change();
        });
        return;
    }
    if (ctrl && !shift && code == 'C') {
        long from = 0;
        long to = 0;
        text_ctrl_->GetSelection(&from, &to);
        if (from == to) event.Skip();
        else copy_selection();
        return;
    }
    if (ctrl && !shift && code == 'F') {
        on_find_text();
        return;
    }
    if (code == WXK_F3) {
        if (shift) on_find_prev();
        else on_find_next();
        return;
    }
    if (code >= WXK_F1 && code <= WXK_F24) {
        if (code == WXK_F4 && event.AltDown()) event.Skip();
        return;
    }
    if (!navigation) return;  // every other key is swallowed

    const long pos = text_ctrl_->GetInsertionPoint();
    if (is_left(code) || is_right(code)) {
        const bool leftward = is_left(code);
        if (leftward ? pos <= 0 : pos >= text_ctrl_->GetLastPosition()) {
            edge_lr();
        } else if (ctrl) {
            move_by_word(leftward, false);
            later([this] { announce_word(); });
        } else {
            event.Skip();
            later([this] { announce_char(); });
        }
        return;
    }
    if (is_up(code) || is_page_up(code) || is_down(code) || is_page_down(code)) {
        const bool upward = is_up(code) || is_page_up(code);
        long col = 0;
        long row = 0;
        const bool placed = text_ctrl_->PositionToXY(pos, &col, &row);
        if (placed && (upward ? row > 0 : row < text_ctrl_->GetNumberOfLines() - 1)) {
            event.Skip();
            later([this] { announce_line(); });
        } else {
            edge_ud();
        }
        return;
    }
    event.Skip();
    if (is_home(code)) {
        later([this, ctrl] { ctrl ? announce_line() : check_home(); });
    } else {
        later([this, ctrl] { ctrl ? announce_line() : check_end(); });
    }
}

void TextViewerDialog::check_home() {
    const std::optional<char32_t> ch = char_at(text_ctrl_->GetInsertionPoint());
    if (!ch || *ch == U'\n') newline_sound();
    else speak_char(*ch);
}

void TextViewerDialog::check_end() {
    const long pos = text_ctrl_->GetInsertionPoint();
    if (pos >= text_ctrl_->GetLastPosition()) {
        edge_lr();
        return;
    }
    const std::optional<char32_t> ch = char_at(pos);
    if (ch && *ch != U'\n') {
        speak_char(*ch);
        return;
    }
    const std::optional<char32_t> before = pos > 0 ? char_at(pos - 1) : std::nullopt;
    if (before && *before != U'\n') speak_char(*before);
    else newline_sound();
}

// Every line end is a word stop, so the next stop lies on the caret's row or
// at the start of the next one, the previous one on the caret's row or at the
// end of the row before: only those rows are read.
void TextViewerDialog::move_by_word(bool leftward, bool extend) {
    const long pos = text_ctrl_->GetInsertionPoint();
    long stop = pos;
    long col = 0;
    long row = 0;
    if (text_ctrl_->PositionToXY(pos, &col, &row)) {
        const long rows = text_ctrl_->GetNumberOfLines();
        const long first = leftward ? std::max(0L, row - 1) : row;
        const long last = leftward ? row : std::min(rows - 1, row + 1);
        std::wstring window;
        for (long r = first; r <= last; ++r) {
            window += row_text(r).ToStdWstring();
            if (r < rows - 1) window += L'\n';
        }
        const long offset = text_ctrl_->XYToPosition(0, first);
        const auto here = static_cast<std::size_t>(pos - offset);
        stop = offset + static_cast<long>(leftward ? previous_word_stop(window, here) : next_word_stop(window, here));
        stop = std::clamp(stop, 0L, text_ctrl_->GetLastPosition());
    }
    if (!extend) {
        text_ctrl_->SetInsertionPoint(stop);
        text_ctrl_->ShowPosition(stop);
        return;
    }
    long from = 0;
    long to = 0;
    text_ctrl_->GetSelection(&from, &to);
    const long anchor = from == to ? pos : (pos == from ? to : from);
    select_control_range(*text_ctrl_, anchor, stop);
}

void TextViewerDialog::copy_selection() {
    long from = 0;
    long to = 0;
    text_ctrl_->GetSelection(&from, &to);
    const std::string selected = control_range_utf8(*text_ctrl_, from, to);
    TextClipboard& clipboard = clipboard_ ? *clipboard_ : system_text_clipboard();
    // A copy that did not reach the clipboard is not called a copy.
    if (!clipboard.put_text(wxString::FromUTF8(selected))) {
        sound_queue_.put(BeepCmd{});
        return;
    }
    speak(field_text_message(FieldTextAction::copy, to_code_points(selected)));
}

}  // namespace tolvan
