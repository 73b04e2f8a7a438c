#pragma once
// The window's keyboard: key echo, the keyboard type and Braille chords,
// the key buffer a running program reads, the held keys of the keyboard
// ports and the arrow+Space combinations, and the window's own keys as the
// KeySink forwards them.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "window/logic/cursor_key_map.h"
#include "dialogs/dialog_services.h"
#include "input/logic/arrow_combos.h"
#include "window/logic/braille_input_handler.h"
#include "platform/moment_mark.h"
#include "input/logic/key_buffer.h"
#include "input/logic/key_gate.h"
#include "input/logic/keyboard_ports.h"

class wxKeyEvent;
class wxWindow;

namespace tolvan {

class InputHost;
class KeyGateFilter;
class KeyboardBackAfterModal;
class OpenModals;
class WindowServices;

// What kind of window holds the keyboard focus (the automatic keyboard type).
enum class FocusKind { none, input_field, editor, dialog, other };

class Keyboard {
public:
    Keyboard(WindowServices& window, InputHost& host);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // ---- key echo and keyboard type (Input menu; GUI thread)
    void on_set_echo_mode(const std::string& mode);
    void on_set_keyboard_type(const std::string& mode);
    const std::string& key_echo_mode() const { return key_echo_mode_; }
    const std::string& keyboard_mode() const { return keyboard_mode_; }
    // Sets a mode without a word or a menu change (restoring a state).
    void set_key_echo_mode(std::string mode) { key_echo_mode_ = std::move(mode); }
    void set_keyboard_mode(std::string mode);
    // The echo of one typed character (`ch` one character, UTF-8).
    void process_char_echo(const std::string& ch);
    void speak_character(const std::string& ch, bool is_deletion = false);
    void play_char_type_sound(const std::string& ch);
    void update_word_buffer(const std::string& ch);
    // Ends the word of word echo (spoken then) and empties the buffer.
    void trigger_word_speak();
    // The word typed so far for word echo; a dialog's field adds to it too.
    std::string& word_buffer() { return word_buffer_; }
    // Ctrl+E and Ctrl+B of every window and dialog (one shared debounce).
    // The editor cycles with purge speech and marks the switch to word echo.
    void toggle_key_echo(bool from_editor = false);
    void toggle_braille_keyboard();
    // True when less than a second has passed since the last accepted
    // toggle; otherwise stamps this one and returns false.
    bool toggle_debounced();
    // When the last toggle was accepted (seconds since the epoch).
    double last_toggle_time() const { return last_toggle_time_; }
    void set_last_toggle_time(double seconds) { last_toggle_time_ = seconds; }

    // ---- Braille
    // Whether keys are read as Braille chords now. Any thread: answered from
    // atomics that the GUI thread keeps (keyboard type, focused window).
    bool is_braille_currently_active() const;
    // GUI thread: records what kind of window holds the focus now.
    void note_focus_change(wxWindow* focused);
    FocusKind focus_kind() const { return focus_kind_.load(); }
    // Any thread: a modal dialog or box, or the menu bar's menus, hold the
    // keyboard now (the window's own controls do not).
    bool box_holds_keyboard() const;
    // Any thread: a box or the menus gave the keyboard back within `span`.
    bool box_left_within(std::chrono::milliseconds span) const;
    // Any thread: the user's words (`user_spoke`) were given the voice
    // since the box or the menus last opened.
    bool box_spoke_since_open(const MomentMark& user_spoke) const;
    // Any thread: Shift, Ctrl or Alt went down within `span`, and neither
    // another key nor its release has come since: a chord's letter may be
    // on its way.
    bool modifier_held_alone_within(std::chrono::milliseconds span) const { return modifier_alone_.within(span); }
    // GUI thread: the stop signal for the blocking speech, echo or sound
    // under way (a bare Ctrl in a box that has no Ctrl key of its own).
    void cut_speech();
    // GUI thread: the menu bar's menus opened or all closed.
    void note_menus_open(bool open) {
        if (open) drop_modifier_alone();
        if (open && !menus_open_.load()) menus_opened_.mark();
        if (!open && menus_open_.load()) menus_closed_.mark();
        menus_open_ = open;
    }
    // The chord decoder of the interface language; null when none could be
    // built. Its tables never change after it is set.
    BrailleInputHandler* braille_handler() const { return braille_handler_.get(); }
    void set_braille_handler(std::unique_ptr<BrailleInputHandler> handler) { braille_handler_ = std::move(handler); }
    // The chord keys held and pressed, shared with a dialog's field.
    BrailleChordState chord_state() {
        return BrailleChordState{active_braille_keys_, braille_chord_keys_, braille_chord_processed_};
    }

    // ---- the key buffer for the running program (any thread)
    // The one key for the program, replacing the last.
    void store_key_buffer(KeyBufferValue key);
    // The interpreter's key callback: takes the key and empties the buffer.
    std::string get_key_buffer();
    bool key_buffered() const;
    // Empties the buffer and forgets the keys stored so far.
    void clear_key_buffer();
    // The keys stored since the program last read the keyboard (the key
    // buffer, the keyboard ports, an INPUT) or the buffer was emptied, in
    // the order they were typed; forgotten as they are taken.
    std::vector<KeyBufferValue> take_unread_keys();
    // The program read the keyboard: the keys stored so far were its own.
    void forget_unread_keys();
    // GUI thread: a place the user has not heard yet takes the keyboard
    // (where a run's own end leaves them outside the input field, the box
    // or close question it brings). The keys the program never read are
    // dropped, and so are the keys typed on until the user pauses
    // (KeyGate); one invalid-key tone says that keys were dropped. A place
    // that is a box still to come (`box`) takes no key before it opens.
    void hold_keys_until_heard(KeyGate::Box box = KeyGate::Box::none);
    // The box such a place waited for began to speak.
    void box_words_begin();
    // The box such a place waited for did not come: the window is the place.
    void box_wait_over();

    // ---- held keys (GUI thread, but for the ports' reading)
    // The keyboard ports of INP: the held keys as last published (after each
    // key event of the window, at run start and end).
    void publish_held_keys();
    std::int64_t get_inp_keyboard_state(std::int64_t port);
    // Every held key let go (a run's end, a refused close); not published.
    void release_held_keys();
    // The arrows and Space let go (a run's start); not published.
    void release_arrows_and_space();

    // ---- the window's own keys (the KeySink forwards them; GUI thread)
    void on_key_down(wxKeyEvent& event);
    void on_key_up(wxKeyEvent& event);
    void on_char(wxKeyEvent& event);
    // A typed or chord-decoded character for the program.
    void handle_character_input(const std::string& ch);
    // Arrows and Space held together during a run (the key-down's step 16,
    // true when the key was taken; the evaluation is a timer's).
    bool arrow_space_key_down(wxKeyEvent& event, int key_code);
    void evaluate_combo();
    // The Shift key as the platform reports it now.
    bool shift_held_now() const;

private:

    WindowServices& window_;
    InputHost& host_;

    std::string key_echo_mode_ = "voice";    // GUI thread
    std::string keyboard_mode_ = "classic";  // GUI thread
    std::atomic<int> keyboard_mode_index_{0};  // 0 classic, 1 braille, 2 automatic, 3 other
    std::atomic<FocusKind> focus_kind_{FocusKind::none};
    std::atomic<bool> menus_open_{false};
    MomentMark menus_opened_;
    MomentMark menus_closed_;
    // GUI thread: the window saw the modifier go down, and it is held still.
    bool ctrl_went_down_ = false;
    bool alt_went_down_ = false;
    bool shift_went_down_ = false;
    // When a modifier went down with no other key since (published), and
    // the GUI thread's own note of it, so that a second modifier or a
    // repeat does not move that moment on.
    MomentMark modifier_alone_;
    bool modifier_alone_noted_ = false;
    void note_modifier_alone(int raw_code);
    // The release, or the keyboard gone elsewhere, where the release is not seen.
    void drop_modifier_alone() {
        modifier_alone_noted_ = false;
        modifier_alone_.clear();
    }
    double last_toggle_time_ = 0;
    double debounce_period_ = 1.0;
    // Where a word of word echo is typed: within the boxes open (a box
    // keeps the window's focus record as it was, so the boxes count), else
    // in the window's control that last took the focus. Compared, never used.
    struct WordOwner {
        int boxes = 0;
        const wxWindow* control = nullptr;
        bool operator==(const WordOwner&) const = default;
    };
    WordOwner word_owner_now() const;
    std::string word_buffer_;
    WordOwner word_owner_;
    const wxWindow* focused_control_ = nullptr;
    std::unique_ptr<BrailleInputHandler> braille_handler_;

    mutable std::mutex key_buffer_lock_;
    KeyBufferValue last_key_pressed_;  // under key_buffer_lock_
    // Every key stored since the program last read the keyboard: what a
    // run's end leaves to the input field.
    std::vector<KeyBufferValue> unread_keys_;  // under key_buffer_lock_

    std::set<int> pressed_arrows_;
    const CursorKeyMap full_key_map_;  // read-only
    bool space_is_down_ = false;
    bool arrow_with_space_combo_ = false;
    bool shift_is_down_ = false;
    std::set<int> held_action_keys_;
    std::set<int> active_braille_keys_;
    std::set<int> braille_chord_keys_;
    bool braille_chord_processed_ = false;
    ArrowCombos arrow_combos_;
    KeyboardPorts keyboard_ports_;
    std::unique_ptr<KeyGateFilter> key_gate_;
    // Gives the keyboard back to the window a closed box was over; last, so
    // that it is the first to go.
    std::unique_ptr<KeyboardBackAfterModal> keyboard_back_;
    std::unique_ptr<OpenModals> open_modals_;
};

}  // namespace tolvan
