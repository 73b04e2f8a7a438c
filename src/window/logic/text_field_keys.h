#pragma once
// The keyboard every text field shares, without the toolkit: F6, F7 and F8
// act as Backspace, Delete and Enter, and Shift+F6 or Shift+Backspace
// deletes the logical line at the caret. The window adapts its key events
// and text controls to the two small types here.
#include <functional>
#include <string>
#include <utility>

namespace tolvan {

// Key codes of the toolkit that these rules name; the window's adapter
// checks that they are the toolkit's own values.
namespace keys {
inline constexpr int BACK = 8;
inline constexpr int RETURN = 13;
inline constexpr int DEL = 127;
inline constexpr int F6 = 345;
inline constexpr int F7 = 346;
inline constexpr int F8 = 347;
}  // namespace keys

struct KeyPress {
    int key_code = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// What the rules need of a text control. Positions count characters (code
// points), a line break counting as one, as the controls count them.
class TextControl {
public:
    virtual ~TextControl() = default;
    virtual std::u32string value() const = 0;
    virtual long insertion_point() const = 0;
    virtual void set_insertion_point(long pos) = 0;
    // (from, to); from == to when nothing is selected.
    virtual std::pair<long, long> selection() const = 0;
    virtual long last_position() const = 0;
    virtual void remove(long from, long to) = 0;
    // Writes at the insertion point, replacing a selection, as typing does.
    virtual void write_text(const std::u32string& text) = 0;
    virtual bool is_editable() const = 0;
};

// The key's own code, except F6, F7 and F8 without Ctrl and Alt, which give
// Backspace, Delete and Enter. Shift does not matter.
int get_mapped_key_code(const KeyPress& key);

// Shift+F6 or Shift+Backspace, with neither Ctrl nor Alt.
bool is_clear_line_key(const KeyPress& key);

// Deletes the logical line at the caret with one of its line breaks and
// puts the caret at the start of the line that takes its place.
void clear_text_line(TextControl& ctrl);

// True when `key` was the clear-line key and is dealt with: on an editable
// control the line is deleted and "Line deleted" spoken; a read-only one
// swallows the key silently. False when the caller must handle the key.
bool handle_clear_line_key(const KeyPress& key, TextControl* ctrl,
                           const std::function<void(const std::string&)>& speak);

enum class KeyPassing {
    to_control,  // not a remapped key: let the control handle the event
    done,        // a remapped F key: its action was performed here
};

// For a remapped F key performs the action of `key_code` (the mapped code
// the caller got) on the control; any other key goes on to the control.
KeyPassing pass_key_to_text_ctrl(const KeyPress& key, TextControl& ctrl, int key_code);

}  // namespace tolvan
