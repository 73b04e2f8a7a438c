#pragma once
// Program runs: the one owner and driver of the interpreter. It starts,
// continues, pauses, stops and joins runs, hands the interpreter to a
// loader or a typed line, and puts the window back in order when a run
// ends. Nothing else writes the interpreter's run state.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/interpreter.h"
#include "engine/run_thread.h"
#include "platform/event.h"
#include "settings_store/default_settings.h"

namespace tolvan {

class MemoryMap;
class RunsHost;
class WindowServices;

class ProgramRuns {
public:
    ProgramRuns(WindowServices& services, std::unique_ptr<RunsHost> host);
    ~ProgramRuns();
    ProgramRuns(const ProgramRuns&) = delete;
    ProgramRuns& operator=(const ProgramRuns&) = delete;

    // ---- the interpreter and its memory (construction, in this order)
    MemoryMap& open_memory_map(const std::filesystem::path& ram_file);
    // The pause event and the memory map are this object's own.
    TolvanInterpreter& make_interpreter(InterpreterOptions options);
    // Null until made.
    TolvanInterpreter* interpreter() { return interpreter_.get(); }
    MemoryMap* memory_map() { return memory_map_.get(); }

    // ---- runs (GUI thread unless said)
    // A start line comes from RUN with a line number.
    void run_program(std::optional<std::int64_t> start_line = std::nullopt);
    // The interpreter's RUN, CONT and typed GOTO/GOSUB (any thread).
    void trigger_run_from_thread(std::optional<std::int64_t> start_line = std::nullopt);
    void continue_program();
    void start_execution_from_current_pos();
    // Single step: continues a stopped program one line, else runs its first.
    void step_line();
    void on_interrupt_program();
    void on_pause_program();
    void on_resume_program();
    void on_clear_memory();
    // The interpreter's running-state callback (any thread; posts).
    void set_interpreter_running_state(bool is_running, std::optional<std::string> reason = std::nullopt);
    // GUI thread: the end-of-run cleanup.
    void set_interpreter_running_state_on_main_thread(bool state, std::optional<std::string> reason = std::nullopt);

    // ---- one driver of the interpreter at a time
    // A run, or a typed command on the conversational loop thread.
    bool interpreter_busy() const { return interpreter_is_running_.load() || typed_command_running_.load(); }
    // Held by the loop while it runs a typed line, by a load and by a
    // tokenized save.
    std::mutex& driver_mutex() { return driver_mutex_; }
    // Loop thread, driver held: `command` runs as the typed command.
    void run_typed_command(const std::function<void()>& command);
    // Inside run_typed_command: the line itself.
    void run_command(const std::string& text);
    // After a typed line: the window's running flag follows the interpreter's.
    void note_typed_line_end(bool line_starts_run);
    // Any thread: waits until a typed command has returned and a run has
    // ended (stopped quietly, as a reset stops it); the lock keeps the
    // interpreter the loader's until it is done with it.
    std::unique_lock<std::mutex> take_interpreter_for_load();
    // Joins the thread of the latest run; a loop still running is stopped
    // first and its waits released.
    void join_run_thread();
    // A close during a run: the run stops and its end closes the window.
    void stop_for_close();
    // Teardown: the run stops and a pause is released; the window then
    // cuts the speech and joins the thread (join_run_thread).
    void stop_run();

    // ---- flags other threads read (the window's view of the run)
    std::atomic<bool>& interpreter_is_running() { return interpreter_is_running_; }
    std::atomic<bool>& typed_command_running() { return typed_command_running_; }
    std::atomic<bool>& program_is_paused_by_user() { return program_is_paused_by_user_; }
    std::atomic<bool>& start_in_step_mode() { return start_in_step_mode_; }
    std::atomic<bool>& close_after_stop() { return close_after_stop_; }
    // Set: a program may run; cleared by a pause.
    Event& pause_event() { return pause_event_; }
    // Any thread: the run was told to stop since it began; no wait may
    // hold it any more.
    bool stop_given() const { return stop_given_.load(); }
    // The mode a step, or a run the settings send back, returns to (GUI thread).
    const std::string& mode_before_run() const { return mode_before_run_; }
    void set_mode_before_run(std::string mode) { mode_before_run_ = std::move(mode); }

private:
    void start_interpreter_thread(RunEntry entry);
    void start_continuation(RunEntry entry);
    void keep_cutting_stopped_speech(int tries_left);
    void run_after_typed_line(std::optional<std::int64_t> start_line);
    void speak_and_wait(const std::string& text, double limit_seconds);
    void abandon_start(const std::exception& e);
    void listing_state_on_main_thread(bool state);
    void apply_mode_rule(const std::optional<std::string>& reason, const Settings& settings);
    void focus_by_mode();
    // A stop: nothing may hold the run any more, a pause included.
    void give_stop();
    // The window's running flag, for a run with no stop given yet.
    void mark_run_started();

    WindowServices& services_;
    std::unique_ptr<RunsHost> host_;
    std::unique_ptr<MemoryMap> memory_map_;
    std::unique_ptr<TolvanInterpreter> interpreter_;
    Event pause_event_;
    std::mutex driver_mutex_;
    // The thread of the latest run, continuation or run from the current
    // position; replaced by the GUI thread (runs) and by the loop thread
    // (CONT, a typed GOTO or GOSUB).
    std::mutex thread_mutex_;
    std::thread interpreter_thread_;
    std::atomic<bool> interpreter_is_running_{false};
    std::atomic<bool> typed_command_running_{false};
    std::atomic<bool> program_is_paused_by_user_{false};
    std::atomic<bool> start_in_step_mode_{false};
    std::atomic<bool> close_after_stop_{false};
    std::atomic<bool> stop_given_{false};
    // The last run's end message until it has been said: a run started
    // meanwhile (a RUN typed as that run ended) is heard after it.
    std::atomic<std::shared_ptr<Event>> end_unsaid_;
    std::string mode_before_run_ = "conversational";
};

}  // namespace tolvan
