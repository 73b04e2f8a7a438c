#pragma once
// The one way the application ends: every close request comes here. While
// a program (or a typed command) runs, the first request only stops it and
// the end of the run asks again; then a modified program may be saved, and
// the workers, the memory and the window go.
#include <functional>

class wxCloseEvent;

namespace tolvan {

class CloseHost;
class WindowServices;

class WindowClose {
public:
    WindowClose(WindowServices& window, CloseHost& host);
    WindowClose(const WindowClose&) = delete;
    WindowClose& operator=(const WindowClose&) = delete;

    // The close box (an event that may be vetoed) and File > Exit (Alt+F4).
    void on_close(wxCloseEvent& event);
    void on_exit_command();
    // The interpreter's SYSTEM: the same close, posted (any thread).
    void quit_app_from_interpreter();

    // The save its Yes makes; it runs `heard` once "Program saved to …" has
    // been spoken, and the window ends then (at most 3 s later).
    using SaveOnClose = std::function<void(std::function<void()> heard)>;

    // The save question of a close: wxID_YES, wxID_NO or wxID_CANCEL; and
    // the save its Yes makes. Empty: no question is asked.
    void set_save_question(std::function<int()> ask) { prompt_save_modified_program_on_close_ = std::move(ask); }
    void set_save_on_close(SaveOnClose save) { save_program_on_close_ = std::move(save); }
    // True while the save question of a close is being answered.
    bool close_prompt_active() const { return close_prompt_active_; }

private:
    enum class SaveAnswer { refuse, close, close_once_heard };

    void close_request(wxCloseEvent* event);
    void stop_for_close();
    // Refused: Cancel, or Yes without a save. Yes with a save closes once
    // its announcement has been heard.
    SaveAnswer ask_to_save_before_close();
    void restore_after_refused_close();
    // The save of close number `close` has been heard, or its time is up.
    void saved_announcement_done(unsigned close);
    void shut_down();

    WindowServices& window_;
    CloseHost& host_;
    std::function<int()> prompt_save_modified_program_on_close_;
    SaveOnClose save_program_on_close_;
    bool close_prompt_active_ = false;
    // A saved close that waits for its announcement; which one, and whether
    // the announcement was heard while the save still ran.
    bool awaiting_saved_announcement_ = false;
    bool saved_announcement_heard_ = false;
    unsigned saved_close_ = 0;
};

}  // namespace tolvan
