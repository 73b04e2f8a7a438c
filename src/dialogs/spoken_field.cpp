/*
 * Gives a dialog's text field its spoken behaviour: keys become edits, caret moves or commands,
 * with a click, beep or speech to match. on_key_down decides first, and a key it does not skip
 * reaches neither the control nor on_char. on_char echoes printable characters before the control
 * inserts them, while on_key_up turns a finished Braille chord into text. The tracked selection
 * lives in two variables of the host, -1 -1 meaning none. Speech that must follow a click or the
 * control's own change is deferred, and deferred calls check alive_ so that they do not touch a
 * destroyed field.
 */
#include "dialogs/spoken_field.h"

#include <thread>

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "window/key_helpers.h"
#include "window/one_shot_timers.h"
#include "dialogs/dialog_services.h"
#include "window/field_speech.h"
#include "window/logic/braille_input_handler.h"
#include "window/logic/field_edit_texts.h"
#include "window/logic/field_words.h"
#include "window/text_clipboard.h"
#include "language/lang.h"
#include "language/unicode_text.h"
#include "platform/event.h"
#include "speech/sound_requests.h"

namespace tolvan {
namespace {

constexpr int kFieldWordDelayMs = 10;
constexpr int kFieldDeletedNameDelayMs = 30;
// The longest a key's speech waits for its click to cut what was being said.
constexpr double kClickCutLimitSeconds = 0.2;

bool is_cursor_or_deletion(int code) {
    return is_left(code) || is_right(code) || is_up(code) || is_down(code) || is_home(code) || is_end(code) ||
           code == WXK_BACK || is_delete(code);
}

// GTK's own menu bindings, which would open the entry's context menu or the
// menu bar from inside the dialog.
bool is_gtk_menu_key(const wxKeyEvent& event) {
    const int raw = event.GetKeyCode();
    if (raw == WXK_MENU || raw == WXK_WINDOWS_MENU) return true;
    return raw == WXK_F10 && !event.ControlDown() && !event.AltDown();
}

std::string utf8_of(char32_t ch) { return from_code_points(std::u32string(1, ch)); }

}  // namespace

SpokenField::SpokenField(SpokenFieldHost host)
    : host_(std::move(host)), timers_(std::make_unique<OneShotTimers>()), alive_(std::make_shared<bool>(true)) {
    host_.field->Bind(wxEVT_KEY_DOWN, &SpokenField::on_key_down, this);
    host_.field->Bind(wxEVT_KEY_UP, &SpokenField::on_key_up, this);
    host_.field->Bind(wxEVT_CHAR, &SpokenField::on_char, this);
}

// Clearing the flag turns calls still waiting in a thread or in the event queue into no-ops. The
// handlers are bound to this object, so they must be unbound while the control still exists.
SpokenField::~SpokenField() {
    *alive_ = false;
    if (host_.field) {
        host_.field->Unbind(wxEVT_KEY_DOWN, &SpokenField::on_key_down, this);
        host_.field->Unbind(wxEVT_KEY_UP, &SpokenField::on_key_up, this);
        host_.field->Unbind(wxEVT_CHAR, &SpokenField::on_char, this);
    }
}

// The window whose services are used: the host's own choice if it gives one, otherwise the parent
// of the dialog that holds the field.
wxWindow* SpokenField::parent() const {
    if (host_.parent) return host_.parent();
    wxWindow* dialog = wxGetTopLevelParent(host_.field);
    return dialog ? dialog->GetParent() : nullptr;
}

SpeechServices* SpokenField::speech() const { return speech_services_of(parent()); }

KeyboardServices* SpokenField::keyboard() const { return keyboard_services_of(parent()); }

// The first clipboard found wins: one set on this field, then the parent's, then the system's.
TextClipboard& SpokenField::clipboard() const {
    if (clipboard_) return *clipboard_;
    if (KeyboardServices* kb = keyboard(); kb && kb->dialog_clipboard()) return *kb->dialog_clipboard();
    return system_text_clipboard();
}

void SpokenField::speak(const std::string& text) const {
    if (SpeechServices* s = speech()) s->speak(text);
}

// Queues the click and returns the event that travels with it, for after_click to wait on. Without
// speech services there is no click and the result is null, which after_click takes as nothing to
// wait for.
std::shared_ptr<Event> SpokenField::click() {
    SpeechServices* s = speech();
    if (!s) return nullptr;
    auto cut = std::make_shared<Event>();
    s->dialog_sound_queue().put(ClickCmd{2, std::nullopt, nullptr, cut});
    return cut;
}

// A click cuts the speech in progress when the sound worker takes it; the
// key's own speech goes out after that cut, or the click would cut it.
void SpokenField::after_click(const std::shared_ptr<Event>& cut, std::function<void()> fn) {
    // With nothing to wait for, fn runs at once, before this call returns; otherwise it runs later
    // from the event loop.
    if (!cut || cut->is_set()) {
        fn();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The wait has its own thread because waiting here would hold up the GUI. The thread uses only
    // its captured copies, never this object, since the field may be gone by then.
    std::thread([cut, alive, fn = std::move(fn)]() mutable {
        // The result is ignored on purpose of the limit: after 0.2 seconds the speech goes out
        // whether or not the click has been taken.
        cut->wait_for_seconds(kClickCutLimitSeconds);
        if (!wxTheApp) return;
        wxTheApp->CallAfter([alive, fn = std::move(fn)] {
            const auto a = alive.lock();
            if (a && *a) fn();
        });
    }).detach();
}

std::shared_ptr<Event> SpokenField::beep() {
    SpeechServices* s = speech();
    if (!s) return nullptr;
    auto cut = std::make_shared<Event>();
    s->dialog_sound_queue().put(BeepCmd{nullptr, cut});
    return cut;
}

void SpokenField::selection_tone() {
    if (SpeechServices* s = speech()) s->dialog_sound_queue().put(SoundCmd{ToneParams{{200.0}, 50.0, 5}, nullptr});
}

void SpokenField::drop_tracked_selection() { *host_.sel_from = *host_.sel_to = -1; }

// Runs fn from the event loop, after the current handler has returned. A key that was skipped has
// then been handled by the control, so fn reads the new selection, not the old one.
void SpokenField::post(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([alive, fn = std::move(fn)] {
        const auto a = alive.lock();
        if (a && *a) fn();
    });
}

void SpokenField::post_delayed(int ms, std::function<void()> fn) { timers_->start(ms, std::move(fn)); }

void SpokenField::selection_speech(CollapseWording wording, const std::function<void(const std::string&)>& say) {
    SpeechServices* s = speech();
    if (!s) return;
    // The tracked range is copied in, updated by the helper and written back to the host's
    // variables. Without speech services the early return leaves it as it was.
    SelectionPair tracked{*host_.sel_from, *host_.sel_to};
    SelectionSpeechOptions options;
    options.collapse = wording;
    speak_field_selection_change(*host_.field, tracked, say, *s->pronunciation_map(), options);
    *host_.sel_from = tracked.from;
    *host_.sel_to = tracked.to;
}

void SpokenField::handle_selection_change() {
    selection_speech(CollapseWording::not_selected, [this](const std::string& t) { speak(t); });
}

void SpokenField::handle_dialog_field_selection_change() {
    selection_speech(CollapseWording::unselected, [this](const std::string& t) { speak(t); });
}

// Tells whether Shift with Left or Right still has something to do; if not, the caller beeps.
// Under the selection rule in "abc", Left passes with any selection or with the caret past 0, and
// Right passes while the selection ends before 3. Under the other rule only the caret counts: at 0
// Left fails, at 3 Right fails.
bool SpokenField::shift_move_passes(bool left) const {
    wxTextCtrl& field = *host_.field;
    const long n = static_cast<long>(field.GetValue().length());
    if (host_.shift_rule == FieldShiftRule::selection) {
        long from = 0, to = 0;
        field.GetSelection(&from, &to);
        return left ? (from != to || to > 0) : to < n;
    }
    const long pos = field.GetInsertionPoint();
    return left ? pos > 0 : pos < n;
}

void SpokenField::clipboard_key(int key_code) {
    SelectionPair tracked{*host_.sel_from, *host_.sel_to};
    // The last callback beeps first and speaks once that beep has cut the earlier speech; spoken
    // at once, the text could be cut by its own beep.
    field_clipboard_key(
        *host_.field, key_code, clipboard(), tracked, [this](const std::string& t) { speak(t); },
        [this] { beep(); }, [this](const std::string& t) { after_click(beep(), [this, t] { speak(t); }); });
    *host_.sel_from = tracked.from;
    *host_.sel_to = tracked.to;
}

// Returns true for a key it has used up, which the caller then leaves unskipped. Ctrl+B and Ctrl+E
// are used up even without keyboard services, so the control never acts on them. Ctrl+Shift with
// A, C, X or V is not taken here. on_key_up passes this function on for Ctrl letters made by a
// chord.
bool SpokenField::ctrl_key(wxKeyEvent& event) {
    if (!event.ControlDown()) return false;
    const int code = get_mapped_key_code(event);
    KeyboardServices* kb = keyboard();
    if (code == 'B') {
        if (kb) kb->dialog_toggle_braille_keyboard();
        return true;
    }
    if (code == 'E') {
        if (kb) kb->dialog_toggle_key_echo();
        return true;
    }
    if (!event.ShiftDown() && (code == 'A' || code == 'C' || code == 'X' || code == 'V')) {
        clipboard_key(code);
        return true;
    }
    return false;
}

void SpokenField::on_key_down(wxKeyEvent& event) {
    wxTextCtrl& field = *host_.field;
    if (event.GetKeyCode() == 0) {
        event.Skip();  // a dead key: no key of ours
        return;
    }
    // Returning without Skip is what disables these bindings: GTK does not get the key.
    if (is_gtk_text_binding(event) || is_gtk_menu_key(event)) return;

    if (handle_clear_line_key(event, &field, [this](const std::string& t) { speak(t); })) {
        drop_tracked_selection();
        return;
    }
    const int code = get_mapped_key_code(event);
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    // Left unskipped, so the control inserts no tab character.
    if (code == WXK_TAB) return;

    if (ctrl_key(event)) return;
    KeyboardServices* kb = keyboard();
    if (kb && kb->dialog_is_braille_active()) {
        if (BrailleInputHandler* braille = kb->dialog_braille_handler()) {
            if (is_cursor_or_deletion(code)) braille->reset_prefix_state();
            if (braille->is_chord_key(code)) {
                // Types nothing now: the chord becomes text on its last key-up.
                const BrailleChordState chord = kb->dialog_chord_state();
                // Two sets are kept because keys are released one by one: active_braille_keys
                // holds those still down, braille_chord_keys the whole chord. With two keys
                // pressed and one released, the first holds one key and the second still both.
                chord.active_braille_keys.insert(code);
                chord.braille_chord_keys.insert(code);
                chord.braille_chord_processed = false;
                return;
            }
        }
    }
    if (code == WXK_CONTROL) {
        // Ctrl pressed alone silences speech. A failure in doing so is swallowed so that the key
        // still reaches the control.
        try {
            if (SpeechServices* s = speech()) {
                s->dialog_interrupt_event().set();
                s->dialog_speech_queue().put(Interrupt{});
            }
        } catch (const std::exception&) {
        }
        event.Skip();
        return;
    }
    // GTK's own Ctrl+Insert and Shift+Insert would copy and paste silently.
    if (code == WXK_INSERT && ctrl != shift) {
        // Ctrl+Insert acts as Ctrl+C and Shift+Insert as Ctrl+V. With both modifiers held the key
        // is not taken here and goes on to the control.
        clipboard_key(ctrl ? 'C' : 'V');
        return;
    }

    const bool up_down = is_up(code) || is_down(code);
    const bool left = is_left(code), right = is_right(code), home = is_home(code), end = is_end(code);
    const bool deletion = code == WXK_BACK || is_delete(code);
    if (!up_down && !left && !right && !home && !end && !deletion) {
        // F8 accepts like Enter; Enter itself goes to the host's own handling.
        if (code == WXK_RETURN && event.GetKeyCode() != WXK_RETURN) {
            // Reached by a key that is mapped to Return without being Return itself. It is used up
            // even when the host has no on_ok.
            if (host_.on_ok) host_.on_ok(event);
            return;
        }
        event.Skip();
        return;
    }

    const std::shared_ptr<Event> cut = click();
    // Text, caret and selection are read before the control handles the key, so the code below can
    // still name what is about to be deleted.
    const std::u32string text = WxTextControl(field).value();
    const long n = static_cast<long>(text.size());
    const long pos = field.GetInsertionPoint();
    long from = 0, to = 0;
    field.GetSelection(&from, &to);
    SpeechServices* s = speech();
    // Without speech services an empty map stands in, so name_at can be called in either case.
    const PronunciationMapPtr names = s ? s->pronunciation_map() : std::make_shared<const PronunciationMap>();
    const auto name_at = [&](long at) { return spoken_form(text.substr(static_cast<std::size_t>(at), 1), *names); };
    const auto say = [this, cut](const std::string& t) { after_click(cut, [this, t] { speak(t); }); };

    // Up and Down read out the whole text and are not skipped, so the caret stays where it is.
    if (up_down) {
        say(text.empty() ? _("Blank") : from_code_points(text));
        return;
    }

    if (deletion) {
        // GTK gives Ctrl+Backspace and Ctrl+Delete a whole word and
        // Shift+Delete a cut: the field deletes what it says instead.
        const bool own_edit = event.ControlDown() || event.ShiftDown();
        if (from != to) {
            // The words are taken from the text before the removal: in "hello" with 1 to 4
            // selected, three characters from index 1 give "ell".
            say(field_text_message(FieldTextAction::delete_selection, text.substr(from, to - from)));
            drop_tracked_selection();
            if (own_edit) field.Remove(from, to);
            else pass_key_to_text_ctrl(event, field, code);
            return;
        }
        const bool back = code == WXK_BACK;
        // In "abc" with the caret at 1, Backspace names index 0 and removes 0 to 1, while Delete
        // names index 1 and removes 1 to 2. The name is worked out now and only spoken later, when
        // the character is gone. At the edge there is nothing to delete, and a beep says so.
        if (back ? pos > 0 : pos < n) {
            // Named once the control has deleted it.
            post_delayed(kFieldDeletedNameDelayMs, [say, gone = name_at(back ? pos - 1 : pos)] { say(gone); });
            if (own_edit) field.Remove(back ? pos - 1 : pos, back ? pos : pos + 1);
            else pass_key_to_text_ctrl(event, field, code);
        } else {
            beep();
        }
        return;
    }

    if (shift) {
        if (left || right) {
            if (!shift_move_passes(left)) {
                beep();
                return;
            }
            event.Skip();
            // Read once the control has moved the selection.
            post([this, say] { selection_speech(CollapseWording::not_selected, say); });
            return;
        }
        // A selection made without being tracked is taken over first, so that selection_speech
        // starts from the range that stood before this key.
        if (*host_.sel_from == -1 && from != to) {
            *host_.sel_from = from;
            *host_.sel_to = to;
        }
        // Home has an effect only with the caret past 0 and End only before the last position;
        // otherwise the key is used up with a beep.
        if (home ? pos > 0 : pos < n) {
            event.Skip();
            post([this, say] { selection_speech(CollapseWording::unselected, say); });
        } else {
            beep();
        }
        return;
    }

    // A move without Shift gives up the selection: the tone marks that, and the range is forgotten
    // so that later Shift moves start afresh.
    if (*host_.sel_from != -1) {
        selection_tone();
        drop_tracked_selection();
    }
    // The event is not skipped, so the control does not move the caret as well. The helper gets
    // the text and caret as they were before the key, and callbacks for what is to be heard.
    move_field_caret(field, text, pos, home, end, ctrl, left,
                     FieldCaretSpeech{say, [this] { beep(); }, name_at,
                                      [this, say] {
                                          post_delayed(kFieldWordDelayMs,
                                                       [this, say] { announce_word_in_field(*host_.field, say); });
                                      },
                                      // The first character's name, then the beep of the edge once it
                                      // has been said.
                                      [this, cut](const std::string& first) {
                                          after_click(cut, [this, first] {
                                              std::weak_ptr<bool> alive = alive_;
                                              SpeechServices* services = speech();
                                              const auto on_char_spoken = [this, alive] {
                                                  const auto a = alive.lock();
                                                  if (a && *a) beep();
                                              };
                                              // Normally the beep waits for the character to be
                                              // spoken. If that request is not accepted, or there
                                              // are no services, the name is spoken plainly and
                                              // the beep follows at once, so the edge is still
                                              // signalled.
                                              if (!services || !services->speak_with_done(first, on_char_spoken)) {
                                                  speak(first);
                                                  beep();
                                              }
                                          });
                                      }});
}

void SpokenField::on_key_up(wxKeyEvent& event) {
    const int key_code = event.GetKeyCode();
    KeyboardServices* kb = keyboard();
    BrailleInputHandler* braille = kb ? kb->dialog_braille_handler() : nullptr;
    // A non-null handler implies non-null keyboard services, which is why kb can be used after the
    // first test.
    if (!braille || !kb->dialog_is_braille_active() || !braille->is_chord_key(key_code)) {
        event.Skip();
        return;
    }
    const BrailleChordState chord = kb->dialog_chord_state();
    chord.active_braille_keys.erase(key_code);
    // The chord is complete only when its last key is up. The flag and the empty set stop a stray
    // release from processing it again.
    if (!chord.active_braille_keys.empty() || chord.braille_chord_processed || chord.braille_chord_keys.empty()) {
        event.Skip();
        return;
    }
    const std::optional<std::string> typed = braille->process_chord(chord.braille_chord_keys);
    // The chord is closed before its text is looked at, so each early return below leaves the
    // state ready for the next one.
    chord.braille_chord_keys.clear();
    chord.braille_chord_processed = true;
    if (!typed || typed->empty()) return;

    wxTextCtrl& field = *host_.field;
    // Never a control character in the field: Ctrl with its letter instead.
    if (const std::optional<char> letter = ctrl_letter_of(*typed)) {
        // Ctrl letters from a chord go through ctrl_key too, so they do the same as those typed
        // with Ctrl held.
        press_ctrl_letter(*letter, field, [this](wxKeyEvent& key) { return ctrl_key(key); }, [this] {
            if (SpeechServices* s = speech()) s->dialog_sound_queue().put(make_invalid_key_tone());
        });
        return;
    }
    if (!field_has_room_for(field, wxString::FromUTF8(*typed), true)) {
        beep();
        return;
    }
    // WriteText raises no key event, so on_char does not run for this text and the echo has to be
    // made here.
    field.WriteText(wxString::FromUTF8(*typed));
    // The chord's text replaced the selection, as a typed character does.
    drop_tracked_selection();
    // "voice" speaks the text by name; "sound" and "slova" play the typing sound, and "slova" also
    // speaks the word a space has just ended.
    const std::string mode = kb->dialog_key_echo_mode();
    if (mode == "voice") {
        SpeechServices* s = speech();
        if (s) speak(spoken_form(to_code_points(*typed), *s->pronunciation_map()));
    } else if (mode == "sound" || mode == "slova") {
        kb->dialog_play_char_type_sound(*typed);
    }
    if (mode == "slova" && *typed == " ") {
        // The word the space ends: back to the previous space only.
        const std::u32string text = WxTextControl(field).value();
        // `end` is the index of the new space. In "ab cd " with the caret at 6 it is 5, `start`
        // walks back to 3 and "cd" is spoken. After a second space in a row the two are equal and
        // nothing is said.
        const long end = field.GetInsertionPoint() - 1;
        long start = end;
        while (start > 0 && text[static_cast<std::size_t>(start - 1)] != U' ') --start;
        if (end > start) speak(from_code_points(std::u32string_view(text).substr(start, end - start)));
    }
}

void SpokenField::on_char(wxKeyEvent& event) {
    KeyboardServices* kb = keyboard();
    const int unicode_key = static_cast<int>(event.GetUnicodeKey());
    if (types_nothing(event)) {
        event.Skip();
        return;
    }
    if (kb && kb->dialog_is_braille_active()) {
        if (BrailleInputHandler* braille = kb->dialog_braille_handler()) {
            // A chord key must not type its own letter as well; its text comes from on_key_up.
            if (braille->is_chord_key(event.GetKeyCode())) return;
            // Other printable characters are refused aloud while Braille input is on. Space and
            // control characters pass on to the code below.
            if (unicode_key != WXK_NONE && unicode_key > WXK_SPACE && unicode_key != WXK_DELETE) {
                speak(_("Invalid key in Braille keyboard mode."));
                return;
            }
            if (unicode_key == WXK_SPACE) braille->reset_prefix_state();
        }
    }
    // Only characters from space upwards, without Delete, are checked for room and echoed; the
    // rest goes to the control unannounced.
    if (unicode_key != WXK_NONE && unicode_key >= WXK_SPACE && unicode_key != WXK_DELETE) {
        // GTK would drop it without a word.
        if (!field_has_room_for(*host_.field, wxString(wxUniChar(static_cast<wxUint32>(unicode_key))), true)) {
            beep();
            return;
        }
        // The character replaces the selection: nothing more to speak of it.
        drop_tracked_selection();
        const std::string ch = utf8_of(static_cast<char32_t>(unicode_key));
        // With keyboard services they decide on the echo; without them the character is named
        // whenever there is speech.
        if (kb) {
            kb->dialog_process_char_echo(ch);
        } else if (SpeechServices* s = speech()) {
            speak(spoken_form(to_code_points(ch), *s->pronunciation_map()));
        }
    }
    // The control inserts the character only after this, so the echo is requested before the text
    // changes.
    event.Skip();
}

}  // namespace tolvan
