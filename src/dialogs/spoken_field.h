#pragma once
// The spoken single-line field of the save dialog and the line-entry dialog:
// one component that speaks every caret move, deletion, clipboard action and
// selection change of the host's wxTextCtrl, marks keys and the field's ends
// with sounds, reads Braille chords and echoes typed characters.
//
// How a host uses it:
//   - it keeps `long sel_from = -1, sel_to = -1;` (the tracked selection) and
//     builds a SpokenField after its field, passing a SpokenFieldHost;
//   - the constructor binds the field's key-down, key-up and char events, so
//     the host binds none of them itself; Enter is skipped to the host's own
//     handling, F8 calls `on_ok`;
//   - the parent (dialog's GetParent()) is looked up at every event: its
//     SpeechServices for speech and sound, its KeyboardServices (optional)
//     for Braille chords, key echo and the Ctrl+B and Ctrl+E toggles.
// A posted or delayed call that arrives after the component is gone does
// nothing.
#include <functional>
#include <memory>
#include <string>

#include <wx/event.h>

#include "window/logic/selection_speech.h"

class wxTextCtrl;
class wxWindow;

namespace tolvan {

class Event;
class OneShotTimers;
class TextClipboard;
class SpeechServices;
class KeyboardServices;

// Where a Shift+Left or Shift+Right may go; a key that may not go is
// answered by the beep.
enum class FieldShiftRule {
    // Save dialog: Shift+Left when something is selected or the selection
    // ends above 0; Shift+Right while the selection ends before the end.
    selection,
    // Line-entry dialog: Shift+Left while the caret is above 0, Shift+Right
    // while it is before the end.
    insertion_point,
};

struct SpokenFieldHost {
    wxTextCtrl* field = nullptr;  // the host's single-line field
    long* sel_from = nullptr;     // the host's tracked selection, -1 -1: none
    long* sel_to = nullptr;
    std::function<void(wxKeyEvent&)> on_ok;  // the accept operation (F8)
    FieldShiftRule shift_rule = FieldShiftRule::insertion_point;
    // The window whose services speak; null: the field's top-level parent's
    // parent (the dialog's GetParent()).
    std::function<wxWindow*()> parent;
};

class SpokenField {
public:
    explicit SpokenField(SpokenFieldHost host);
    ~SpokenField();
    SpokenField(const SpokenField&) = delete;
    SpokenField& operator=(const SpokenField&) = delete;

    // The event handlers (bound by the constructor; public for hosts that
    // route events themselves).
    void on_key_down(wxKeyEvent& event);
    void on_key_up(wxKeyEvent& event);
    void on_char(wxKeyEvent& event);

    // Selection-difference speech of the field: after Shift+Left and
    // Shift+Right a collapse says "%s not selected.", after Shift+Home and
    // Shift+End "%s unselected.".
    void handle_selection_change();
    void handle_dialog_field_selection_change();

    // The clipboard of copy, cut and paste; null: the parent's (the main
    // window's own, which tests replace), else the system clipboard.
    void set_clipboard(std::shared_ptr<TextClipboard> clipboard) { clipboard_ = std::move(clipboard); }

private:
    wxWindow* parent() const;
    SpeechServices* speech() const;
    KeyboardServices* keyboard() const;
    TextClipboard& clipboard() const;
    void speak(const std::string& text) const;
    std::shared_ptr<Event> click();
    // After a click's or a beep's cut of the speech, `fn` (on the GUI thread).
    void after_click(const std::shared_ptr<Event>& cut, std::function<void()> fn);
    // The beep; the event is its cut of the speech.
    std::shared_ptr<Event> beep();
    void selection_tone();
    void drop_tracked_selection();
    void post(std::function<void()> fn);
    void post_delayed(int ms, std::function<void()> fn);
    void clipboard_key(int key_code);
    // Ctrl with a letter the field answers (the toggles, select all and the
    // clipboard); true: taken.
    bool ctrl_key(wxKeyEvent& event);
    bool shift_move_passes(bool left) const;
    void selection_speech(CollapseWording wording, const std::function<void(const std::string&)>& say);

    SpokenFieldHost host_;
    std::shared_ptr<TextClipboard> clipboard_;
    std::unique_ptr<OneShotTimers> timers_;
    std::shared_ptr<bool> alive_;
};

}  // namespace tolvan
