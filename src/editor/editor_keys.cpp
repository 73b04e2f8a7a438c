// The program editor's key-down handler: every key first stops the speech,
// then the first matching row decides what the control does, what is
// spoken and which sound answers a key that can do nothing.
#include "editor/editor_commands.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <wx/textctrl.h>

#include "window/key_helpers.h"
#include "window/window_services.h"
#include "window/logic/editor_word_stops.h"
#include "window/logic/braille_input_handler.h"
#include "window/logic/field_edit_texts.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "speech/sound_requests.h"

namespace tolvan {
namespace {

// Announcements wait for the control to have moved the caret.
constexpr int kCaretSpeechDelayMs = 10;
// A deleted character's name waits for the control to have deleted it.
constexpr int kDeletedNameDelayMs = 30;

const ToneParams kSelectionTick{{200.0}, 50.0, 5};

bool is_page_up(int code) { return code == WXK_PAGEUP || code == WXK_NUMPAD_PAGEUP; }
bool is_page_down(int code) { return code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEDOWN; }
bool is_enter(int code) { return code == WXK_RETURN || code == WXK_NUMPAD_ENTER; }

bool is_caret_key(int code) {
    return is_left(code) || is_right(code) || is_up(code) || is_down(code) || is_home(code) || is_end(code);
}

std::string utf8_char(wchar_t c) { return utf8_from_code_point(static_cast<char32_t>(c)); }

// The caret's row for Up, PageUp (upward) or Down, PageDown.
long caret_row(const wxTextCtrl& editor, bool upward) {
    const long pos = editor.GetInsertionPoint();
    long col = 0, row = 0;
    if (editor.PositionToXY(pos, &col, &row)) return row;
    // The control could not place the caret: judge by the line breaks.
    const std::wstring text = editor.GetValue().ToStdWstring();
    const auto at = static_cast<std::size_t>(std::clamp<long>(pos, 0, static_cast<long>(text.size())));
    if (upward) return text.find(L'\n') < at ? 1 : 0;
    return text.find(L'\n', at) != std::wstring::npos ? 0 : editor.GetNumberOfLines() - 1;
}

// The character at `pos`, read from its row alone (the whole text of a
// long program is costly to fetch on every key); a line end is '\n', the
// end of the text none.
std::optional<wchar_t> char_at(const wxTextCtrl& editor, long pos) {
    if (pos < 0 || pos >= editor.GetLastPosition()) return std::nullopt;
    long col = 0, row = 0;
    if (!editor.PositionToXY(pos, &col, &row)) {
        const wxString one = editor.GetRange(pos, pos + 1);
        return one.empty() ? std::nullopt : std::optional<wchar_t>(one[0]);
    }
    const wxString line = editor.GetLineText(row);
    if (col >= static_cast<long>(line.length())) return L'\n';
    return static_cast<wchar_t>(line.GetChar(static_cast<std::size_t>(col)).GetValue());
}

// Ctrl+Left or Ctrl+Right from `pos`: every line end is a stop, so the
// next stop lies on the caret's row or the one after it, the previous one
// on the caret's row or at the end of the row before; only those rows are read.
long word_stop(const wxTextCtrl& editor, long pos, bool leftward) {
    long col = 0, row = 0;
    if (!editor.PositionToXY(pos, &col, &row)) {
        const std::wstring text = editor.GetValue().ToStdWstring();
        const auto here = static_cast<std::size_t>(pos);
        return static_cast<long>(leftward ? previous_word_stop(text, here) : next_word_stop(text, here));
    }
    const long rows = editor.GetNumberOfLines();
    const long first = std::max(0L, row - 1);
    const long last = std::min(rows - 1, row + 1);
    std::wstring window;
    for (long r = first; r <= last; ++r) {
        window += editor.GetLineText(r).ToStdWstring();
        if (r < rows - 1) window += L'\n';
    }
    const long offset = editor.XYToPosition(0, first);
    const auto here = static_cast<std::size_t>(pos - offset);
    const std::size_t stop = leftward ? previous_word_stop(window, here) : next_word_stop(window, here);
    return offset + static_cast<long>(stop);
}

}  // namespace

void EditorCommands::end_check() {
    const long pos = editor_.GetInsertionPoint();
    if (pos >= editor_.GetLastPosition()) {
        textLeftRightEdgeSound();
        return;
    }
    if (char_at(editor_, pos) == L'\n') {
        newLineSound();
        return;
    }
    announce_editor_char_at_cursor();
}

bool EditorCommands::editor_ctrl_key(wxKeyEvent& event) {
    if (!event.ControlDown()) return false;
    const int code = get_mapped_key_code(event);
    // 1: the clipboard and select-all keys (GTK hands them to the control
    // before the menu could see them).
    if (!event.ShiftDown() && (code == 'A' || code == 'C' || code == 'X' || code == 'V')) {
        if (code == 'A') on_select_all();
        else if (code == 'C') on_copy();
        else if (code == 'X') on_cut();
        else on_paste();
        return true;
    }
    // 4 and 5: the echo cycle and the keyboard type.
    if (code == 'E') {
        host_->toggle_key_echo_from_editor();
        return true;
    }
    if (code == 'B') {
        host_->toggle_braille_keyboard();
        return true;
    }
    return false;
}

void EditorCommands::on_editor_key_down(wxKeyEvent& event) {
    try {
        window_.speech_queue().put(Interrupt{});
    } catch (const std::exception&) {
    }
    if (host_->handle_menu_keys(event)) return;
    if (is_gtk_text_binding(event)) return;

    wxTextCtrl& ed = editor_;
    editor_key_down_had_selection_ = false;
    const int code = get_mapped_key_code(event);
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    const auto later = [this](std::function<void()> announce) {
        window_.post_delayed(kCaretSpeechDelayMs, std::move(announce));
    };
    const auto has_selection = [&ed] {
        long from = 0, to = 0;
        ed.GetSelection(&from, &to);
        return from != to;
    };
    const auto braille_reset = [this] {
        BrailleInputHandler* braille = host_->braille_handler();
        if (braille && host_->is_braille_currently_active()) braille->reset_prefix_state();
    };

    // 1, 4 and 5: the editor's own Ctrl keys.
    if (editor_ctrl_key(event)) return;
    if (is_caret_key(code)) {
        if (!shift) {
            // 2: a plain move ends the selection.
            if (has_selection()) {
                editor_at_left_boundary_ = false;
                window_.sounds().put(SoundCmd{kSelectionTick, nullptr});
            }
            last_selection_from_ = last_selection_to_ = -1;
        } else {
            // 3: a Shift move speaks what it added or removed.
            editor_at_left_boundary_ = false;
            event.Skip();
            window_.post([this] { handle_editor_selection_change(); });
            return;
        }
    }
    // 6: a Braille key joins the chord; its release types it.
    if (BrailleInputHandler* braille = host_->braille_handler();
        code != WXK_SPACE && braille && braille->is_chord_key(code) && host_->is_braille_currently_active()) {
        const BrailleChordState chord = host_->chord_state();
        chord.active_braille_keys.insert(code);
        chord.braille_chord_processed = false;
        return;
    }
    // 7: no tab character and no focus move.
    if (code == WXK_TAB) return;
    // 8: Shift+F6 or Shift+Backspace deletes the line.
    if (handle_clear_line_key(event, &ed, [this](const std::string& t) { window_.speak(t); })) {
        last_selection_from_ = last_selection_to_ = -1;
        editor_at_left_boundary_ = false;
        return;
    }

    // 9 and 10: Backspace and Delete.
    if (code == WXK_BACK || is_delete(code)) {
        window_.sounds().put(make_click(2));
        braille_reset();
        long from = 0, to = 0;
        ed.GetSelection(&from, &to);
        if (from != to) {
            const wxString selected = ed.GetStringSelection();
            window_.speak(field_text_message(FieldTextAction::delete_selection, to_code_points(selected.utf8_string())));
            last_selection_from_ = last_selection_to_ = -1;
            editor_at_left_boundary_ = false;
            pass_key_to_text_ctrl(event, ed, code);
            return;
        }
        const long pos = ed.GetInsertionPoint();
        const bool back = code == WXK_BACK;
        if (back ? pos <= 0 : pos >= ed.GetLastPosition()) {
            cantDeleteSound();
            return;
        }
        const long at = back ? pos - 1 : pos;
        const std::optional<wchar_t> gone = char_at(ed, at);
        if (gone == L'\n') {
            newLineSound();
            pass_key_to_text_ctrl(event, ed, code);
            return;
        }
        pass_key_to_text_ctrl(event, ed, code);
        if (gone) {
            const std::string ch = utf8_char(*gone);
            window_.post_delayed(kDeletedNameDelayMs, [this, ch] { host_->speak_character(ch, true); });
        }
        return;
    }

    // 11 and 12: Left and Right, by character or (with Ctrl) by our word stops.
    if (is_left(code) || is_right(code)) {
        braille_reset();
        const long pos = ed.GetInsertionPoint();
        if (is_right(code) && editor_at_left_boundary_ && pos == 0) {
            editor_at_left_boundary_ = false;
            later([this] { announce_editor_char_at_cursor(); });
            return;
        }
        const bool can_move = is_left(code) ? pos > 0 : pos < ed.GetLastPosition();
        if (!can_move) {
            if (is_left(code)) editor_at_left_boundary_ = true;
            textLeftRightEdgeSound();
            return;
        }
        editor_at_left_boundary_ = false;
        if (ctrl) {
            ed.SetInsertionPoint(word_stop(ed, pos, is_left(code)));
            later([this] { announce_editor_word_at_cursor(); });
        } else {
            event.Skip();
            later([this] { announce_editor_char_at_cursor(); });
        }
        return;
    }

    // 13, 14, 18 and 19: rows up and down, refused on the first and last row.
    if (is_up(code) || is_down(code) || is_page_up(code) || is_page_down(code)) {
        braille_reset();
        const bool upward = is_up(code) || is_page_up(code);
        const long row = caret_row(ed, upward);
        if (upward ? row > 0 : row < ed.GetNumberOfLines() - 1) {
            event.Skip();
            later([this] { announce_editor_current_line(); });
        } else {
            textUpDownEdgeSound();
        }
        return;
    }

    // 15 and 16: Home and End always move; End reports where it landed.
    if (is_home(code) || is_end(code)) {
        braille_reset();
        event.Skip();
        if (ctrl) later([this] { announce_editor_current_line(); });
        else if (is_home(code)) later([this] { announce_editor_char_at_cursor(); });
        else later([this] { end_check(); });
        return;
    }

    // 17: Enter ends the word of word echo and breaks the line.
    if (is_enter(code)) {
        braille_reset();
        host_->trigger_word_speak();
        newLineSound();
        pass_key_to_text_ctrl(event, ed, code);
        return;
    }

    // 20: everything else is the control's; a character typed now
    // replaces the selection.
    editor_key_down_had_selection_ = has_selection();
    event.Skip();
}

}  // namespace tolvan
