#pragma once
// The program editor's commands: its keys and typing, the feedback sounds,
// what is spoken after a caret move, the clipboard and block commands with
// the selection they remember, find and go to line, and the caret's
// position. GUI thread, apart from the sounds.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "editor/editor_host.h"

class wxKeyEvent;
class wxTextCtrl;

namespace tolvan {

class WindowServices;

class EditorCommands {
public:
    EditorCommands(WindowServices& window, std::unique_ptr<EditorHost> host, wxTextCtrl& editor);
    ~EditorCommands();
    EditorCommands(const EditorCommands&) = delete;
    EditorCommands& operator=(const EditorCommands&) = delete;

    // ---- the editor's key events
    void on_editor_key_down(wxKeyEvent& event);
    void on_editor_char(wxKeyEvent& event);
    void on_editor_key_up(wxKeyEvent& event);

    // ---- feedback sounds (any thread; they only queue requests)
    void cantDeleteSound();
    void newLineSound();
    void textLeftRightEdgeSound();
    void textUpDownEdgeSound();

    // ---- after a caret move: the row (or "Blank"), the character or the
    // word at the caret; line ends and the end of the text are sounds.
    void announce_editor_current_line();
    void announce_editor_char_at_cursor();
    void announce_editor_word_at_cursor();
    // True on the first row of a line whose number carries a breakpoint.
    bool is_breakpoint_line_start(long pos, long visual_row);
    // Speaks a line's last character; click 2 follows when that speech ran
    // out undisturbed and the caret stayed at `current_pos`.
    void speak_char_with_click(const std::string& char_to_speak, long current_pos);

    // ---- the clipboard and block commands
    void on_cut();
    void on_copy();
    void on_paste();
    void on_select_all();
    void on_block_start();
    void on_block_end();
    void on_read_selection();
    // False when nothing was selected or the clipboard refused the text.
    bool copy_editor_selection(bool remove);
    // Posted after a Shift move: speaks what the move added or removed.
    void handle_editor_selection_change();
    // F12's mark; a plain position that edits do not move.
    std::optional<long> block_start() const { return selection_start_; }

    // The selection as last spoken (-1, -1: none); a Shift move speaks only
    // what it changes against it.
    std::pair<long, long> last_selection() const { return {last_selection_from_, last_selection_to_}; }
    void remember_selection(long from, long to);
    // Left was refused at the start of the text: Right there speaks the
    // character instead of moving.
    bool editor_at_left_boundary() const { return editor_at_left_boundary_; }
    // No selection remembered and no refused Left.
    void forget_selection();

    // "Line %d, character %d" for the caret.
    void on_report_position();

    // ---- find and go to line: they move the caret and speak
    void on_find_text();
    void on_find_next();
    void on_find_prev();
    void on_goto_line();
    // Searches search_text (letter case ignored) from the caret, wrapping
    // once; the caret goes to the occurrence and its line is spoken, or
    // "text '%s' not found" is.
    void do_find(bool forward = true, bool from_current = true);
    const std::string& search_text() const { return search_text_; }
    void set_search_text(std::string text) { search_text_ = std::move(text); }

private:
    // Ctrl with a letter the editor answers itself (select all, the
    // clipboard, the echo cycle and the keyboard type); true: taken.
    bool editor_ctrl_key(wxKeyEvent& event);
    // Selects from `anchor` to `caret` with the control's caret at `caret`.
    void select_keeping_caret(long anchor, long caret);
    // Focus, caret (no selection) and scroll at `pos`; its row spoken 10 ms later.
    void put_editor_caret_and_announce(long pos);
    // "Cancelled" of a closed find or go-to dialog, then the caret's row.
    void speak_cancelled_then_editor_line();
    // After End: the end of the text, a line end, or the character there.
    void end_check();

    WindowServices& window_;
    std::unique_ptr<EditorHost> host_;
    wxTextCtrl& editor_;
    // Posted calls of a window that is gone do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // Whether the editor had a selection at the key-down of the key being
    // typed: GTK removes it before the character event arrives.
    bool editor_key_down_had_selection_ = false;
    bool editor_at_left_boundary_ = false;
    long last_selection_from_ = -1;
    long last_selection_to_ = -1;
    std::optional<long> selection_start_;  // the block
    std::optional<long> selection_end_;
    std::string search_text_;
    // The flag of the latest character spoken with a click: set by the
    // speech worker's purge speech and by a character in mid-line.
    std::shared_ptr<std::atomic<bool>> last_char_interrupted_;
};

}  // namespace tolvan
