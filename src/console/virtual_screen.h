#pragma once
// The virtual screen: a review of the output area by row, word and
// character. It holds a running program and a pending input while open and
// takes every key of the window and of the input field. The rules of the
// review are in console/logic/virtual_screen_grid.h; this is its state and
// its keys (GUI thread, but for the flag that says it is open).
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/moment_mark.h"

class wxKeyEvent;

namespace tolvan {

class VirtualScreenHost;
class WindowServices;
struct ReviewReply;

class VirtualScreen {
public:
    VirtualScreen(WindowServices& window, std::unique_ptr<VirtualScreenHost> host);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // Whether the review is open (any thread).
    bool active() const { return virtual_screen_active_.load(); }
    // Any thread: when the review last ended.
    const MomentMark& last_exit() const { return left_; }

    // Opening (only while byte 50730 is 0) and Escape's closing.
    void enter_virtual_screen();
    void exit_virtual_screen();
    // Copies the output area into the grid.
    void sync_virtual_screen_from_output();
    // Positioned output is seen by an open review at once; appended text
    // waits for the next opening.
    void positioned_output_shown();
    // "line, column" of the review cursor.
    void report_cursor_position();
    // The review keys of the input field and of the window: true when the
    // key was taken (every key while the review is open). The window's
    // first arms the deferred opening of a lone Up or Down.
    bool virtual_screen_field_key(wxKeyEvent& event);
    bool virtual_screen_window_key(wxKeyEvent& event);
    void virtual_screen_window_key_up(wxKeyEvent& event);
    // An INPUT that ended while the review held it is not resumed on closing.
    void forget_paused_input() { input_was_paused_for_vs_ = false; }

    // The review's state as tests read it.
    const std::vector<std::string>& rows() const { return virtual_screen_; }
    int cursor_row() const { return virtual_cursor_row_; }
    int cursor_col() const { return virtual_cursor_col_; }
    bool program_was_paused() const { return program_was_paused_; }
    bool input_was_paused() const { return input_was_paused_for_vs_; }
    bool opening_pending() const { return vs_pending_; }
    // When the deferred opening is due (steady clock, seconds).
    double opening_deadline() const { return vs_pending_deadline_; }
    // Tests: the state of an open review without its opening.
    void set_active_for_test(bool active) { virtual_screen_active_ = active; }

    // A second arrow of a combination cancels the deferred opening (GUI thread).
    void disarm_opening() { vs_pending_ = false; }

private:
    // The deferred opening, 50 ms after the lone Up or Down that armed it.
    void commit_vs();
    void apply_review_key(int key_code, bool ctrl);
    void say_review_reply(const ReviewReply& reply);
    std::int64_t peek_byte(int address) const;

    WindowServices& window_;
    std::unique_ptr<VirtualScreenHost> host_;

    std::atomic<bool> virtual_screen_active_{false};
    MomentMark left_;
    std::vector<std::string> virtual_screen_;
    int virtual_cursor_row_ = 0;
    int virtual_cursor_col_ = 0;
    bool program_was_paused_ = false;
    bool input_was_paused_for_vs_ = false;
    bool vs_pending_ = false;  // a lone Up or Down in the window may open the review
    double vs_pending_deadline_ = 0.0;
    // The arrows and Space the window holds, as the deferred opening sees
    // them (kept apart from the combination keys' own bookkeeping).
    std::set<int> vs_held_arrows_;
    bool vs_space_held_ = false;
};

}  // namespace tolvan
