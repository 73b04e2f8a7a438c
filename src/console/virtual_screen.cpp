// The virtual screen: a review of the output area by row, word and
// character. It holds a running program and a pending input while open and
// takes every key of the window and of the input field.
#include <chrono>

#include "app/key_helpers.h"
#include "app/my_frame.h"
#include "console/logic/virtual_screen_grid.h"
#include "language/lang.h"

namespace tolvan {
namespace {

constexpr int kReviewOffByte = 50730;
constexpr int kKeyClickOffByte = 51257;
constexpr int kDeferMs = 50;

const ToneParams kChord{{290.0, 435.0}, 100.0, 5};

bool is_up_or_down(int code) {
    return code == WXK_UP || code == WXK_DOWN || code == WXK_NUMPAD_UP || code == WXK_NUMPAD_DOWN;
}

bool is_arrow(int code) {
    return is_up_or_down(code) || code == WXK_LEFT || code == WXK_RIGHT || code == WXK_NUMPAD_LEFT ||
           code == WXK_NUMPAD_RIGHT;
}

// The numeric pad's arrows count as the arrows.
int plain_arrow(int code) {
    switch (code) {
        case WXK_NUMPAD_UP: return WXK_UP;
        case WXK_NUMPAD_DOWN: return WXK_DOWN;
        case WXK_NUMPAD_LEFT: return WXK_LEFT;
        case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
        default: return code;
    }
}

ReviewKey review_key_of(int code) {
    switch (code) {
        case WXK_ESCAPE: return ReviewKey::escape;
        case WXK_HOME: case WXK_NUMPAD_HOME: return ReviewKey::home;
        case WXK_END: case WXK_NUMPAD_END: return ReviewKey::end;
        case WXK_F2: return ReviewKey::f2;
        case WXK_LEFT: case WXK_NUMPAD_LEFT: return ReviewKey::left;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return ReviewKey::right;
        case WXK_UP: case WXK_NUMPAD_UP: return ReviewKey::up;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: return ReviewKey::down;
        // The toolkit gives Super and AltGr as key code 0, no key.
        case WXK_SHIFT: case WXK_ALT: case WXK_WINDOWS_LEFT: case WXK_WINDOWS_RIGHT: case WXK_NONE:
            return ReviewKey::modifier;
        default: return ReviewKey::other;
    }
}

double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t peek_byte(const MyFrame& f, int address) {
    try {
        return f.memory_map ? f.memory_map->peek(address) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void MyFrame::sync_virtual_screen_from_output() {
    virtual_screen = review_grid_rows_utf8(review_grid_from_screen(output_screen_text()));
}

void MyFrame::enter_virtual_screen() {
    if (virtual_screen_active) return;
    vs_pending = false;
    if (inline_input_active) {
        input_was_paused_for_vs = true;
        inline_input_active = false;
    }
    virtual_screen_active = true;
    program_was_paused = false;
    if (interpreter_is_running) {
        // The interpreter holds before its next chunk of lines.
        pause_event.clear();
        program_was_paused = true;
    }
    sync_virtual_screen_from_output();
    const ReviewCursor cursor = cursor_after_last_text(review_grid_from_rows_utf8(virtual_screen));
    virtual_cursor_row = cursor.row;
    virtual_cursor_col = cursor.col;
    sound_queue.put(SoundCmd{kChord, nullptr});
    auto done = std::make_shared<Event>();
    tts_queue->put(SpeakBlocking{SpeechPayload(_("Virtual screen")), 56, done});
    post_when_set(done, std::nullopt, [this] {
        // Closed before the title ended: the closing words are what counts.
        if (!virtual_screen_active) return;
        try {
            say_review_reply(review_line_speech(review_grid_from_rows_utf8(virtual_screen),
                                                {virtual_cursor_row, virtual_cursor_col}));
        } catch (const std::exception&) {
        }
    });
    if (output_text && output_text->IsEditable()) output_text->SetEditable(false);
}

void MyFrame::exit_virtual_screen() {
    if (!virtual_screen_active) return;
    vs_pending = false;
    virtual_screen_active = false;
    sound_queue.put(SoundThenTtsCmd{kChord, _("End of virtual screen"), nullptr});
    if (program_was_paused) {
        pause_event.set();
        program_was_paused = false;
    }
    if (input_was_paused_for_vs) {
        inline_input_active = true;
        input_was_paused_for_vs = false;
        // The output area stays read-only: the review and positioned output
        // rely on it holding only what was printed.
        post([this] { output_text->SetInsertionPointEnd(); });
    }
    // During a run without input the field is disabled and the window
    // keeps the keys.
    post([this] {
        if (input_field->IsEnabled()) input_field->SetFocus();
    });
}

void MyFrame::report_cursor_position() {
    say_review_reply(review_position_report({virtual_cursor_row, virtual_cursor_col}));
}

void MyFrame::say_review_reply(const ReviewReply& reply) {
    switch (reply.kind) {
        case ReviewReply::Kind::speak: speak(reply.text); break;
        case ReviewReply::Kind::edge_click: sound_queue.put(make_click(16)); break;
        case ReviewReply::Kind::invalid_key: play_invalid_key_sound(); break;
        case ReviewReply::Kind::close: exit_virtual_screen(); break;
        case ReviewReply::Kind::silent: break;
    }
}

void MyFrame::apply_review_key(int key_code, bool ctrl) {
    if (key_code == WXK_CONTROL) {
        // Ctrl alone stops the speech; the interrupt follows the event so
        // that a speech starting just now is caught too.
        try {
            tts_interrupt_event->set();
            post_delayed(10, [this] { tts_queue->put(Interrupt{}); });
        } catch (const std::exception&) {
        }
        return;
    }
    const ReviewGrid grid = review_grid_from_rows_utf8(virtual_screen);
    ReviewCursor cursor{virtual_cursor_row, virtual_cursor_col};
    const PronunciationMapPtr names = pronunciation_map();
    const ReviewReply reply = review_key(grid, cursor, review_key_of(key_code), ctrl, *names);
    virtual_cursor_row = cursor.row;
    virtual_cursor_col = cursor.col;
    say_review_reply(reply);
}

bool MyFrame::virtual_screen_field_key(wxKeyEvent& event) {
    // Keys reach the field: whatever the window held was released there.
    vs_held_arrows.clear();
    vs_space_held = false;
    const int code = get_mapped_key_code(event);
    if (virtual_screen_active) {
        apply_review_key(code, event.ControlDown());
        return true;
    }
    if (!is_up_or_down(code)) return false;
    if (peek_byte(*this, kReviewOffByte) > 0) {
        if (peek_byte(*this, kKeyClickOffByte) == 0) sound_queue.put(make_click(2));
    } else {
        enter_virtual_screen();
    }
    return true;
}

bool MyFrame::virtual_screen_window_key(wxKeyEvent& event) {
    const int code = get_mapped_key_code(event);
    // Held keys are read before this key joins them: a repeat of a held
    // arrow arms nothing.
    const bool arrows_held = !vs_held_arrows.empty();
    const bool space_held = vs_space_held;
    if (is_arrow(code)) vs_held_arrows.insert(plain_arrow(code));
    if (code == WXK_SPACE) vs_space_held = true;

    if (!virtual_screen_active && is_up_or_down(code) && !event.ShiftDown() && !space_held && !arrows_held &&
        peek_byte(*this, kReviewOffByte) == 0) {
        vs_pending = true;
        vs_pending_deadline = wall_seconds() + kDeferMs / 1000.0;
        // An older timer is not cancelled: it clears the pending state of a
        // newer press made within its time, so a quick second press or a
        // repeating key does not open the review.
        post_delayed(kDeferMs, [this] { commit_vs(); });
    } else if (is_arrow(code) && arrows_held) {
        // A second arrow makes a combination, not a review.
        vs_pending = false;
    }
    if (!virtual_screen_active) return false;
    vs_pending = false;
    // The menu shortcuts keep their commands, as in the input field's
    // review: each refuses there itself with the tone, F2 reports the
    // position and Shift+F1 still stops the held run.
    if (handle_menu_keys(event)) return true;
    apply_review_key(code, event.ControlDown());
    return true;
}

void MyFrame::commit_vs() {
    // A toolkit timer may fire a little before its time; a millisecond of
    // slack keeps a lone press from being lost to that.
    const bool due = wall_seconds() >= vs_pending_deadline - 0.001;
    bool lone_vertical = vs_held_arrows.empty();
    if (vs_held_arrows.size() == 1) lone_vertical = is_up_or_down(*vs_held_arrows.begin());
    if (vs_pending && !virtual_screen_active && due && lone_vertical) enter_virtual_screen();
    vs_pending = false;
}

void MyFrame::virtual_screen_window_key_up(wxKeyEvent& event) {
    const int code = get_mapped_key_code(event);
    if (is_arrow(code)) vs_held_arrows.erase(plain_arrow(code));
    if (code == WXK_SPACE) vs_space_held = false;
}

}  // namespace tolvan
