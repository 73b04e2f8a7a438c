#pragma once
// The interactive console: the conversational loop that runs typed lines
// on its own thread, the prompt after each command, the two window modes
// and the Program menu commands that type for the user.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "window/logic/input_hand_off.h"
#include "platform/event.h"

namespace tolvan {

class ConsoleHost;
class WindowServices;

class InteractiveConsole {
public:
    InteractiveConsole(WindowServices& services, std::unique_ptr<ConsoleHost> host);
    ~InteractiveConsole();
    InteractiveConsole(const InteractiveConsole&) = delete;
    InteractiveConsole& operator=(const InteractiveConsole&) = delete;

    // ---- the loop's thread
    void start_loop();
    // Ends the waits of the loop (the hand-off is stopped by the window).
    void request_stop() { loop_stop_event_.set(); }
    void join_loop();

    // ---- conversational loop and prompt
    void conversational_loop();
    // The start-up action this start began with: "conversational", "menu"
    // or "catalog".
    std::string startup_action() const;
    void prepare_gui_for_conversational_input(bool announce_ready = true);
    // "Ready" and "Interactive mode" (with `speak_mode`); during a run only
    // the run's state is said and nothing else changes.
    void reset_to_conversational_mode(bool speak_mode = true);
    // The mode re-announcement after the spoken menu or the voiced help:
    // the first that holds of "Editor mode" (the editor takes the keyboard),
    // "Input mode", "Program is running", "Line editing mode" and
    // "Interactive mode" (the input field takes it). GUI thread.
    void announce_current_mode();
    // "Interactive mode" or "Editor mode", the focus left where it is:
    // after a save, the settings, a debugger list or the menu bar. During a
    // run it says the run's mode as announce_current_mode does, never a
    // mode that is not true.
    void speak_current_mode();
    // The interpreter's quit request (SYSTEM), on the thread that ran it:
    // true when that is the loop's, whose line then closes the window at
    // its end with no prompt after it.
    bool quit_after_typed_line();
    // Prompts prepared so far (any thread): the first one ends the start-up
    // greeting; tests wait for it before they type.
    int prompts_prepared() const { return prompts_prepared_.load(); }

    // ---- window modes (GUI thread)
    const std::string& active_mode() const { return active_mode_; }
    // The mode without its spoken switch (the end of a run sets it).
    void set_active_mode(const std::string& mode) { active_mode_ = mode; }
    // The user's switches between the modes so far.
    int mode_switches() const { return mode_switches_; }
    void on_set_active_mode(const std::string& mode);
    void on_toggle_window();
    // The mode switch's program sync, when the editor text may differ from
    // what the interpreter holds: done at once when the loop is idle, else
    // left to the loop before its next typed line.
    void sync_program_for_conversational_mode();
    bool editor_sync_pending() const { return editor_sync_pending_.load(); }
    // The focus goes to the mode's control once the window is active.
    void on_activate(bool active);
    // Any thread: the 290 Hz tone of a refused key or command.
    void play_invalid_key_sound();

    // ---- Program menu commands that type or prepare a command (GUI thread)
    void on_program_list();
    void on_program_cont();
    void on_program_dir();
    void on_load_file_template();
    void on_save_file_template();

private:
    // The prompt: "Ready" shown (and said, with the keyboard to the input
    // field in conversational mode, when `user_here`).
    void prepare_prompt(bool announce_ready, bool user_here);
    void run_loop_line(const InputHandOff::LoopLine& line);
    // The loop's prompt after a line, posted to the GUI thread; the next
    // line waits until it has been prepared (false: the window is closing).
    void post_prompt(bool announce_ready);
    bool wait_for_last_prompt();
    void hand_over(const std::string& word, const std::string& phrase);
    void prepare_template(const std::string& prompt, const char* command);
    bool refused_in_review();

    WindowServices& services_;
    std::unique_ptr<ConsoleHost> host_;
    std::string active_mode_ = "conversational";
    int mode_switches_ = 0;
    std::atomic<bool> editor_sync_pending_{false};
    std::atomic<int> prompts_prepared_{0};
    std::thread loop_thread_;
    Event loop_stop_event_;
    std::shared_ptr<Event> last_prompt_;  // the loop's thread only
    bool quit_after_line_ = false;        // the loop's thread only
};

}  // namespace tolvan
