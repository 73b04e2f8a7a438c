// The keyboard type chosen from the Input menu or cycled with Ctrl+B, and
// whether keys are read as Braille chords now.
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "window/window_services.h"
#include "input/input_host.h"
#include "input/keyboard.h"
#include "speech/request_trace.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// The numbers must match the cases in is_braille_currently_active and the places in the cycle of
// toggle_braille_keyboard.
int keyboard_mode_index_of(const std::string& mode) {
    if (mode == "classic") return 0;
    if (mode == "braille") return 1;
    if (mode == "automatic") return 2;
    return 3;
}

}  // namespace

void Keyboard::set_keyboard_mode(std::string mode) {
    // The index is taken first, since the move below leaves the string's content unspecified.
    keyboard_mode_index_.store(keyboard_mode_index_of(mode));
    keyboard_mode_ = std::move(mode);
}

void Keyboard::on_set_keyboard_type(const std::string& mode) {
    // Choosing the type already set says nothing and leaves the menu alone.
    if (keyboard_mode_ == mode) return;
    keyboard_mode_ = mode;
    keyboard_mode_index_.store(keyboard_mode_index_of(mode));
    const std::string name = mode == "classic"     ? _("Standard")
                             : mode == "braille"   ? _("Braille")
                             : mode == "automatic" ? _("Automatic")
                                                   : _("Unknown");
    window_.announce(format_message(_("%s keyboard"), std::vector<MessageArg>{name}));
    host_.update_menu_state();
}

void Keyboard::toggle_braille_keyboard() {
    // The debounce stamp is shared with the echo toggle, so Ctrl+B less than a second after an
    // accepted Ctrl+E changes nothing.
    if (toggle_debounced()) return;
    static const char* const cycle[] = {"classic", "braille", "automatic"};
    // A type outside the cycle counts as classic, so braille follows.
    const int index = keyboard_mode_index_of(keyboard_mode_);
    const int current = index > 2 ? 0 : index;
    // From automatic, (2 + 1) % 3 is 0, so the cycle returns to classic.
    on_set_keyboard_type(cycle[(current + 1) % 3]);
}

// Only automatic gets past the switch. There the focus decides: with none, or on some other
// control, chords are read unless an INPUT is being typed inline.
bool Keyboard::is_braille_currently_active() const {
    switch (keyboard_mode_index_.load()) {
        case 1: return true;
        case 2: break;
        default: return false;
    }
    const FocusKind kind = focus_kind_.load();
    if (kind == FocusKind::input_field || kind == FocusKind::editor || kind == FocusKind::dialog) return false;
    return !host_.inline_input_active();
}

void Keyboard::note_focus_change(wxWindow* focused) {
    FocusKind kind = FocusKind::other;
    if (!focused) kind = FocusKind::none;
    else if (focused == host_.input_field_control()) kind = FocusKind::input_field;
    else if (focused == host_.editor_control()) kind = FocusKind::editor;
    else if (dynamic_cast<wxDialog*>(wxGetTopLevelParent(focused))) kind = FocusKind::dialog;
    focus_kind_.store(kind);
    // A null focus keeps the last control, so a word of word echo can go on when the focus returns
    // to it.
    if (focused) focused_control_ = focused;
    // A modifier's release goes where the focus went.
    drop_modifier_alone();
    // Indexed by the enumerator's value, so the names must keep the order of FocusKind.
    static const char* const names[] = {"none", "input_field", "editor", "dialog", "other"};
    trace_focus_changed(names[static_cast<int>(kind)]);
}

}  // namespace tolvan
