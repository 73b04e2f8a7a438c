// The input field's editing keys: caret moves, selection, deletion and the
// clipboard, each answered by speech or a short sound, and a key that can do
// nothing answered by the beep.
#include <wx/event.h>
#include <wx/textctrl.h>

#include "window/key_helpers.h"
#include "window/window_services.h"
#include "input/input_host.h"
#include "input/input_line.h"
#include "input/keyboard.h"
#include "window/field_speech.h"
#include "window/logic/field_edit_texts.h"
#include "window/logic/field_words.h"
#include "window/text_clipboard.h"

namespace tolvan {
namespace {

constexpr int kWordSpeechDelayMs = 10;
constexpr int kDeletedNameDelayMs = 30;
// The longest the words of a full field wait for the beep's cut.
constexpr double kBeepCutLimitSeconds = 0.2;

const ToneParams kSelectionTick{{200.0}, 50.0, 5};



std::u32string one_char(const std::u32string& text, long pos) {
    return text.substr(static_cast<std::size_t>(pos), 1);
}

// A window click cuts the speech in progress when the sound worker takes
// it; the key's own speech goes out after that cut, or the click would cut
// it instead.
void after_cut(WindowServices& window, const std::shared_ptr<Event>& cut, std::function<void()> fn) {
    if (!cut || cut->is_set()) {
        fn();
        return;
    }
    window.post_when_set(cut, 0.2, std::move(fn));
}

}  // namespace

void InputLine::field_selection_speech(const SpeakFn& speak_fn) {
    wxTextCtrl* input_field = host_.input_field_control();
    if (!input_field) return;
    SelectionPair remembered{sel_from_, sel_to_};
    speak_field_selection_change(*input_field, remembered, speak_fn, *host_.pronunciation_map());
    sel_from_ = remembered.from;
    sel_to_ = remembered.to;
}

void InputLine::handle_input_field_selection_change() {
    field_selection_speech([this](const std::string& t) { window_.speak(t); });
}

void InputLine::announce_word_input_field() {
    wxTextCtrl* input_field = host_.input_field_control();
    if (!input_field) return;
    announce_word_in_field(*input_field, [this](const std::string& t) { window_.speak(t); });
}

bool InputLine::input_field_edit_key(wxKeyEvent& event, int key_code) {
    wxTextCtrl* input_field = host_.input_field_control();
    if (!input_field) return false;
    wxTextCtrl& field = *input_field;
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();

    if (is_gtk_text_binding(event)) return true;

    if (handle_clear_line_key(event, &field, [this](const std::string& t) { window_.speak(t); })) {
        sel_from_ = sel_to_ = -1;
        return true;
    }
    if (key_code == WXK_TAB) return true;
    if (key_code == WXK_CONTROL) {
        // The interrupt follows the event, so a speech starting just now
        // is caught too; not one the chord's command started.
        try {
            window_.speech_interrupt().set();
            window_.post_delayed(10, late_ctrl_stop(window_.speech_queue()));
        } catch (const std::exception&) {
        }
        event.Skip();
        return true;
    }

    const bool left = is_left(key_code), right = is_right(key_code), home = is_home(key_code), end = is_end(key_code);
    const bool deletion = key_code == WXK_BACK || is_delete(key_code);
    if (!left && !right && !home && !end && !deletion) return false;

    const std::u32string text = WxTextControl(field).value();
    const long n = static_cast<long>(text.size());
    const long pos = field.GetInsertionPoint();
    long from = 0, to = 0;
    field.GetSelection(&from, &to);
    const PronunciationMapPtr names = host_.pronunciation_map();

    std::shared_ptr<Event> cut;
    bool clicks = true;
    if (left || right) {
        clicks = !host_.key_clicks_off();
    }
    if (clicks) {
        cut = std::make_shared<Event>();
        window_.sounds().put(ClickCmd{2, std::nullopt, nullptr, cut});
    }
    if (keyboard_.braille_handler() && keyboard_.is_braille_currently_active())
        keyboard_.braille_handler()->reset_prefix_state();

    const auto beep = [this] { window_.sounds().put(BeepCmd{nullptr}); };
    const auto say = [this, cut](const std::string& t) { after_cut(window_, cut, [this, t] { window_.speak(t); }); };
    const auto name_at = [&](long at) { return spoken_form(one_char(text, at), *names); };

    if (deletion) {
        if (from != to) {
            say(field_text_message(FieldTextAction::delete_selection, text.substr(from, to - from)));
            sel_from_ = sel_to_ = -1;
            pass_key_to_text_ctrl(event, field, key_code);
            return true;
        }
        const bool back = key_code == WXK_BACK;
        if (back ? pos > 0 : pos < n) {
            // Named once the control has deleted it.
            window_.post_delayed(kDeletedNameDelayMs, [say, gone = name_at(back ? pos - 1 : pos)] { say(gone); });
            pass_key_to_text_ctrl(event, field, key_code);
        } else {
            beep();
        }
        return true;
    }

    if (shift) {
        bool can_move = false;
        if (left) can_move = from != to || to > 0;
        else if (right) can_move = to < n;
        else if (home) can_move = pos > 0;
        else can_move = pos < n;
        if (!can_move) {
            beep();
            return true;
        }
        event.Skip();
        // Read once the control has moved the selection.
        window_.post([this, say] { field_selection_speech(say); });
        return true;
    }

    if (sel_from_ != -1) {
        window_.sounds().put(SoundCmd{kSelectionTick, nullptr});
        sel_from_ = sel_to_ = -1;
    }
    move_field_caret(field, text, pos, home, end, ctrl, left,
                     FieldCaretSpeech{say, beep, name_at,
                                      [this, say] {
                                          window_.post_delayed(kWordSpeechDelayMs, [this, say] {
                                              wxTextCtrl* input_field = host_.input_field_control();
                                              if (input_field) announce_word_in_field(*input_field, say);
                                          });
                                      },
                                      // The first character's name, then the beep of the edge.
                                      [this, cut, beep](const std::string& first) {
                                          after_cut(window_, cut, [this, first, beep] {
                                              host_.speak_nonblocking_with_done(first, beep);
                                          });
                                      }});
    return true;
}

bool InputLine::input_field_ctrl_key(wxKeyEvent& event) {
    if (!event.ControlDown()) return false;
    const int code = get_mapped_key_code(event);
    if (!event.ShiftDown() && (code == 'A' || code == 'C' || code == 'X' || code == 'V')) {
        input_field_clipboard_key(code);
        return true;
    }
    // The toggles go by the key itself, whatever F-key mapping says.
    if (event.GetKeyCode() == 'E') {
        keyboard_.toggle_key_echo();
        return true;
    }
    if (event.GetKeyCode() == 'B') {
        keyboard_.toggle_braille_keyboard();
        return true;
    }
    return false;
}

void InputLine::input_field_clipboard_key(int key_code) {
    SelectionPair tracked{sel_from_, sel_to_};
    field_clipboard_key(
        *host_.input_field_control(), key_code, clipboard(), tracked,
        [this](const std::string& t) { window_.speak(t); }, [this] { window_.sounds().put(BeepCmd{nullptr}); },
        [this](const std::string& t) {
            // The beep cuts speech as the sound worker takes it: the words
            // go after that cut, or the beep would cut them.
            auto cut = std::make_shared<Event>();
            window_.sounds().put(BeepCmd{nullptr, cut});
            window_.post_when_set(cut, kBeepCutLimitSeconds, [this, t] { window_.speak(t); });
        });
    sel_from_ = tracked.from;
    sel_to_ = tracked.to;
}

}  // namespace tolvan
