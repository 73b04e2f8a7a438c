#pragma once
// The input field and the lines typed into it: its keys with their speech,
// the clipboard it uses, whose line it holds, and the hand-off of a line
// ended with Enter to the reader waiting for it (a program's INPUT, a line
// edit, or the conversational loop).
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/interpreter.h"
#include "input/command_turns.h"
#include "input/logic/key_buffer.h"
#include "input/logic/input_field_owner.h"
#include "window/logic/input_hand_off.h"

class wxCommandEvent;
class wxKeyEvent;

namespace tolvan {

class InputHost;
class Keyboard;
class TextClipboard;
class WindowServices;

class InputLine {
public:
    // `program_running` is the runs' flag, which the hand-off reads.
    InputLine(WindowServices& window, InputHost& host, Keyboard& keyboard, std::atomic<bool>& program_running);
    InputLine(const InputLine&) = delete;
    InputLine& operator=(const InputLine&) = delete;

    // ---- the field's events (GUI thread)
    void on_input_field_key_down(wxKeyEvent& event);
    void on_input_field_char(wxKeyEvent& event);
    void on_input_field_key_up(wxKeyEvent& event);
    void on_input_field_text(wxCommandEvent& event);
    // Enter in the field: the hand-off.
    void on_input_field_enter();
    // Escape in the field: ends a line edit ("Cancelled"), else nothing.
    void on_input_field_escape();
    // Empties the field; what is typed next is the user's own.
    void clear_input_field();
    // A run's end, the field just emptied: keys typed for the program that
    // it never read, as if typed here (their echo and Enter's click were
    // heard as they were pressed).
    void take_keys_typed_ahead(const KeysTypedAhead& keys);

    // ---- the field's editing keys (GUI thread): true when the key was
    // dealt with, swallowed or passed on by its own row.
    bool input_field_edit_key(wxKeyEvent& event, int key_code);
    // Ctrl with a letter the field answers itself (select all, the
    // clipboard, the echo and keyboard-type toggles); true: taken.
    bool input_field_ctrl_key(wxKeyEvent& event);
    void input_field_clipboard_key(int key_code);
    // Posted after a Shift movement; 10 ms after a word move.
    void handle_input_field_selection_change();
    void announce_word_input_field();
    // The selection the field's speech last reported; -1, -1: none.
    std::pair<long, long> tracked_selection() const { return {sel_from_, sel_to_}; }
    void forget_tracked_selection() { sel_from_ = sel_to_ = -1; }

    // ---- the interpreter's callbacks
    // EDIT, on its thread: the line is spoken and put into the field for
    // correction (posted).
    void prepare_gui_for_line_edit(const std::string& line_text);
    // INPUT, on the statement's thread: one answer per variable filled
    // (fewer when the run stopped meanwhile).
    std::vector<std::string> get_user_input(const std::optional<std::string>& prompt,
                                            const std::vector<InputVarDescriptor>& vars);

    // ---- state others read
    // An INPUT or a line edit owns the field (read on every thread).
    std::atomic<bool>& inline_input_active() { return inline_input_active_; }
    // The field holds a line placed by EDIT (read on every thread).
    std::atomic<bool>& line_edit_mode() { return line_edit_mode_; }
    // The hand-off of typed lines; its abort_pending() abandons a waiting line.
    InputHandOff& hand_off() { return hand_off_; }
    // The window's command keys, each after the lines typed before it.
    CommandTurns& command_turns() { return command_turns_; }
    // Whose text the field holds (GUI thread).
    InputFieldOwner& owner() { return owner_; }

    // Where the field's copy, cut and paste go: the system clipboard unless
    // one is set (tests set theirs).
    TextClipboard& clipboard();
    const std::shared_ptr<TextClipboard>& clipboard_override() const { return clipboard_; }
    void set_clipboard(std::shared_ptr<TextClipboard> clipboard) { clipboard_ = std::move(clipboard); }

private:
    class FieldLines;
    class FieldGuard;

    void field_selection_speech(const std::function<void(const std::string&)>& speak_fn);
    // A pending Braille prefix (capital, number) ends with the line.
    void braille_reset();
    bool braille_chord_key(int key_code) const;
    // A line ended with Enter for the loop or an INPUT: echoed, then handed off.
    void hand_off_typed_line(const std::string& text, std::shared_ptr<Event> speech_cut);
    // The lines typed ahead of a run's end not yet handed off, in order.
    void hand_off_lines_typed_ahead();
    // A run's INPUT has said its prompt: the keys typed for the program that
    // it never read (also while the prompt was said) go to the field, and a
    // line ended among them is the answer; later lines wait for the next.
    void take_keys_for_answer();

    WindowServices& window_;
    InputHost& host_;
    Keyboard& keyboard_;
    std::atomic<bool> inline_input_active_{false};
    std::atomic<bool> line_edit_mode_{false};
    InputHandOff hand_off_;
    CommandTurns command_turns_;
    InputFieldOwner owner_;  // GUI thread
    long sel_from_ = -1;     // GUI thread
    long sel_to_ = -1;
    std::shared_ptr<TextClipboard> clipboard_;
    std::vector<std::string> lines_typed_ahead_;  // GUI thread
};

}  // namespace tolvan
