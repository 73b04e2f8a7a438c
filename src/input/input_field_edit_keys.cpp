// The input field's editing keys: caret moves, selection, deletion and the
// clipboard, each answered by speech or a short sound, and a key that can do
// nothing answered by the beep.
#include "app/key_helpers.h"
#include "app/my_frame.h"
#include "input/field_speech.h"
#include "input/logic/field_edit_texts.h"
#include "input/logic/field_words.h"
#include "input/text_clipboard.h"

namespace tolvan {
namespace {

constexpr int kKeyClickOffByte = 51257;
constexpr int kWordSpeechDelayMs = 10;
constexpr int kDeletedNameDelayMs = 30;

const ToneParams kSelectionTick{{200.0}, 50.0, 5};



std::u32string one_char(const std::u32string& text, long pos) {
    return text.substr(static_cast<std::size_t>(pos), 1);
}

// A window click cuts the speech in progress when the sound worker takes
// it; the key's own speech goes out after that cut, or the click would cut
// it instead.
void after_cut(MyFrame& frame, const std::shared_ptr<Event>& cut, std::function<void()> fn) {
    if (!cut || cut->is_set()) {
        fn();
        return;
    }
    frame.post_when_set(cut, 0.2, std::move(fn));
}

void field_selection_speech(MyFrame& f, const SpeakFn& speak_fn) {
    if (!f.input_field) return;
    SelectionPair remembered{f.input_field_sel_from, f.input_field_sel_to};
    speak_field_selection_change(*f.input_field, remembered, speak_fn, *f.pronunciation_map());
    f.input_field_sel_from = remembered.from;
    f.input_field_sel_to = remembered.to;
}

}  // namespace

void MyFrame::handle_input_field_selection_change() {
    field_selection_speech(*this, [this](const std::string& t) { speak(t); });
}

void MyFrame::announce_word_input_field() {
    if (!input_field) return;
    announce_word_in_field(*input_field, [this](const std::string& t) { speak(t); });
}

bool MyFrame::input_field_edit_key(wxKeyEvent& event, int key_code) {
    if (!input_field) return false;
    wxTextCtrl& field = *input_field;
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();

    if (is_gtk_text_binding(event)) return true;

    if (handle_clear_line_key(event, &field, [this](const std::string& t) { speak(t); })) {
        input_field_sel_from = input_field_sel_to = -1;
        return true;
    }
    if (key_code == WXK_TAB) return true;

    if (ctrl && !shift && (key_code == 'A' || key_code == 'C' || key_code == 'X' || key_code == 'V')) {
        input_field_clipboard_key(key_code);
        return true;
    }
    if (key_code == WXK_CONTROL) {
        // The interrupt follows the event, so a speech starting just now
        // is caught too.
        try {
            tts_interrupt_event->set();
            post_delayed(10, [this] { tts_queue->put(Interrupt{}); });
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
    const PronunciationMapPtr names = pronunciation_map();

    std::shared_ptr<Event> cut;
    bool clicks = true;
    if (left || right) {
        try {
            clicks = !memory_map || memory_map->peek(kKeyClickOffByte) == 0;
        } catch (const std::exception&) {
        }
    }
    if (clicks) {
        cut = std::make_shared<Event>();
        sound_queue.put(ClickCmd{2, std::nullopt, nullptr, cut});
    }
    if (braille_handler && is_braille_currently_active()) braille_handler->reset_prefix_state();

    const auto beep = [this] { sound_queue.put(BeepCmd{nullptr}); };
    const auto say = [this, cut](const std::string& t) { after_cut(*this, cut, [this, t] { speak(t); }); };
    const auto name_at = [&](long at) { return spoken_form(one_char(text, at), *names); };

    if (deletion) {
        if (from != to) {
            say(field_text_message(FieldTextAction::delete_selection, text.substr(from, to - from)));
            input_field_sel_from = input_field_sel_to = -1;
            pass_key_to_text_ctrl(event, field, key_code);
            return true;
        }
        const bool back = key_code == WXK_BACK;
        if (back ? pos > 0 : pos < n) {
            // Named once the control has deleted it.
            post_delayed(kDeletedNameDelayMs, [say, gone = name_at(back ? pos - 1 : pos)] { say(gone); });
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
        post([this, say] { field_selection_speech(*this, say); });
        return true;
    }

    if (input_field_sel_from != -1) {
        sound_queue.put(SoundCmd{kSelectionTick, nullptr});
        input_field_sel_from = input_field_sel_to = -1;
    }
    move_field_caret(field, text, pos, home, end, ctrl, left,
                     FieldCaretSpeech{say, beep, name_at,
                                      [this, say] {
                                          post_delayed(kWordSpeechDelayMs, [this, say] {
                                              if (input_field) announce_word_in_field(*input_field, say);
                                          });
                                      },
                                      // The first character's name, then the beep of the edge.
                                      [this, cut, beep](const std::string& first) {
                                          after_cut(*this, cut, [this, first, beep] {
                                              front_ends->speak_nonblocking_with_done(first, beep);
                                          });
                                      }});
    return true;
}

void MyFrame::input_field_clipboard_key(int key_code) {
    SelectionPair tracked{input_field_sel_from, input_field_sel_to};
    field_clipboard_key(
        *input_field, key_code, text_clipboard ? *text_clipboard : system_text_clipboard(), tracked,
        [this](const std::string& t) { speak(t); }, [this] { sound_queue.put(BeepCmd{nullptr}); });
    input_field_sel_from = tracked.from;
    input_field_sel_to = tracked.to;
}

}  // namespace tolvan
