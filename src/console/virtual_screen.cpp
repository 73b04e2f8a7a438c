#include "console/virtual_screen.h"

#include <chrono>

#include "window/key_helpers.h"
#include "window/window_services.h"
#include "console/logic/virtual_screen_grid.h"
#include "console/virtual_screen_host.h"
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

}  // namespace

VirtualScreen::VirtualScreen(WindowServices& window, std::unique_ptr<VirtualScreenHost> host)
    : window_(window), host_(std::move(host)), virtual_screen_(REVIEW_ROWS, std::string(REVIEW_COLS, ' ')) {}

VirtualScreen::~VirtualScreen() = default;

std::int64_t VirtualScreen::peek_byte(int address) const {
    try {
        return host_->peek(address);
    } catch (const std::exception&) {
        return 0;
    }
}

void VirtualScreen::sync_virtual_screen_from_output() {
    virtual_screen_ = review_grid_rows_utf8(review_grid_from_screen(host_->output_screen_text()));
}

void VirtualScreen::enter_virtual_screen() {
    if (virtual_screen_active_) return;
    vs_pending_ = false;
    if (host_->suspend_inline_input()) input_was_paused_for_vs_ = true;
    virtual_screen_active_ = true;
    // The interpreter holds before its next chunk of lines.
    program_was_paused_ = host_->hold_running_program();
    sync_virtual_screen_from_output();
    const ReviewCursor cursor = cursor_after_last_text(review_grid_from_rows_utf8(virtual_screen_));
    virtual_cursor_row_ = cursor.row;
    virtual_cursor_col_ = cursor.col;
    window_.sounds().put(SoundCmd{kChord, nullptr});
    auto done = std::make_shared<Event>();
    window_.speech_queue().put(SpeakBlocking{SpeechPayload(_("Virtual screen")), 56, done});
    window_.post_when_set(done, std::nullopt, [this] {
        // Closed before the title ended: the closing words are what counts.
        if (!virtual_screen_active_) return;
        try {
            say_review_reply(review_line_speech(review_grid_from_rows_utf8(virtual_screen_),
                                                {virtual_cursor_row_, virtual_cursor_col_}));
        } catch (const std::exception&) {
        }
    });
    host_->make_output_read_only();
}

void VirtualScreen::exit_virtual_screen() {
    if (!virtual_screen_active_) return;
    vs_pending_ = false;
    left_.mark();
    virtual_screen_active_ = false;
    window_.sounds().put(SoundThenTtsCmd{kChord, _("End of virtual screen"), nullptr});
    if (program_was_paused_) {
        host_->release_program();
        program_was_paused_ = false;
    }
    if (input_was_paused_for_vs_) {
        host_->resume_inline_input();
        input_was_paused_for_vs_ = false;
        // The output area stays read-only: the review and positioned output
        // rely on it holding only what was printed.
        window_.post([this] { host_->put_output_caret_at_end(); });
    }
    // During a run without input the field is disabled and the window
    // keeps the keys.
    window_.post([this] { host_->focus_input_field_if_enabled(); });
}

void VirtualScreen::positioned_output_shown() {
    if (virtual_screen_active_) sync_virtual_screen_from_output();
}

void VirtualScreen::report_cursor_position() {
    say_review_reply(review_position_report({virtual_cursor_row_, virtual_cursor_col_}));
}

void VirtualScreen::say_review_reply(const ReviewReply& reply) {
    switch (reply.kind) {
        case ReviewReply::Kind::speak: window_.speak(reply.text); break;
        case ReviewReply::Kind::edge_click: window_.sounds().put(make_click(16)); break;
        case ReviewReply::Kind::invalid_key: host_->play_invalid_key_sound(); break;
        case ReviewReply::Kind::close: exit_virtual_screen(); break;
        case ReviewReply::Kind::silent: break;
    }
}

void VirtualScreen::apply_review_key(int key_code, bool ctrl) {
    if (key_code == WXK_CONTROL) {
        // Ctrl alone stops the speech; the interrupt follows the event so
        // that a speech starting just now is caught too; not one the
        // chord's command started.
        try {
            window_.speech_interrupt().set();
            window_.post_delayed(10, late_ctrl_stop(window_.speech_queue()));
        } catch (const std::exception&) {
        }
        return;
    }
    const ReviewGrid grid = review_grid_from_rows_utf8(virtual_screen_);
    ReviewCursor cursor{virtual_cursor_row_, virtual_cursor_col_};
    const PronunciationMapPtr names = host_->pronunciation_map();
    const ReviewReply reply = review_key(grid, cursor, review_key_of(key_code), ctrl, *names);
    virtual_cursor_row_ = cursor.row;
    virtual_cursor_col_ = cursor.col;
    say_review_reply(reply);
}

bool VirtualScreen::virtual_screen_field_key(wxKeyEvent& event) {
    // Keys reach the field: whatever the window held was released there.
    vs_held_arrows_.clear();
    vs_space_held_ = false;
    const int code = get_mapped_key_code(event);
    if (virtual_screen_active_) {
        apply_review_key(code, event.ControlDown());
        return true;
    }
    if (!is_up_or_down(code)) return false;
    if (peek_byte(kReviewOffByte) > 0) {
        if (peek_byte(kKeyClickOffByte) == 0) window_.sounds().put(make_click(2));
    } else {
        enter_virtual_screen();
    }
    return true;
}

bool VirtualScreen::virtual_screen_window_key(wxKeyEvent& event) {
    const int code = get_mapped_key_code(event);
    // Held keys are read before this key joins them: a repeat of a held
    // arrow arms nothing.
    const bool arrows_held = !vs_held_arrows_.empty();
    const bool space_held = vs_space_held_;
    if (is_arrow(code)) vs_held_arrows_.insert(plain_arrow(code));
    if (code == WXK_SPACE) vs_space_held_ = true;

    if (!virtual_screen_active_ && is_up_or_down(code) && !event.ShiftDown() && !space_held && !arrows_held &&
        peek_byte(kReviewOffByte) == 0) {
        vs_pending_ = true;
        vs_pending_deadline_ = wall_seconds() + kDeferMs / 1000.0;
        // An older timer is not cancelled: it clears the pending state of a
        // newer press made within its time, so a quick second press or a
        // repeating key does not open the review.
        window_.post_delayed(kDeferMs, [this] { commit_vs(); });
    } else if (is_arrow(code) && arrows_held) {
        // A second arrow makes a combination, not a review.
        vs_pending_ = false;
    }
    if (!virtual_screen_active_) return false;
    vs_pending_ = false;
    // The menu shortcuts keep their commands, as in the input field's
    // review: each refuses there itself with the tone, F2 reports the
    // position and Shift+F1 still stops the held run.
    if (host_->handle_menu_keys(event)) return true;
    apply_review_key(code, event.ControlDown());
    return true;
}

void VirtualScreen::commit_vs() {
    // A toolkit timer may fire a little before its time; a millisecond of
    // slack keeps a lone press from being lost to that.
    const bool due = wall_seconds() >= vs_pending_deadline_ - 0.001;
    bool lone_vertical = vs_held_arrows_.empty();
    if (vs_held_arrows_.size() == 1) lone_vertical = is_up_or_down(*vs_held_arrows_.begin());
    if (vs_pending_ && !virtual_screen_active_ && due && lone_vertical) enter_virtual_screen();
    vs_pending_ = false;
}

void VirtualScreen::virtual_screen_window_key_up(wxKeyEvent& event) {
    const int code = get_mapped_key_code(event);
    if (is_arrow(code)) vs_held_arrows_.erase(plain_arrow(code));
    if (code == WXK_SPACE) vs_space_held_ = false;
}

}  // namespace tolvan
