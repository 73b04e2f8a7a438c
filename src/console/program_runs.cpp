// Program runs started by the window (F1, RUN, CONT, a typed GOTO or GOSUB)
// and the commands that act on a run in progress: interrupt, pause, resume
// and Clear memory.
#include "console/program_runs.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

#include "window/window_services.h"
#include "console/runs_host.h"
#include "language/basic_line.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/memory_map.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

constexpr double kRunningSpeechWait = 0.5;
constexpr double kStartLineErrorWait = 3.0;
constexpr std::int64_t kRunSpeechPitch = 56;
constexpr std::int64_t kKeyClickOffByte = 51257;
constexpr auto kQuietStopLimit = std::chrono::seconds(2);

}  // namespace

ProgramRuns::ProgramRuns(WindowServices& services, std::unique_ptr<RunsHost> host)
    : services_(services), host_(std::move(host)) {
    // A program may run until the window pauses it.
    pause_event_.set();
}

ProgramRuns::~ProgramRuns() = default;

MemoryMap& ProgramRuns::open_memory_map(const std::filesystem::path& ram_file) {
    memory_map_ = std::make_unique<MemoryMap>(ram_file, [this](const std::string& message) {
        services_.post([this, message = ending_its_line(message)] { services_.notify(message); });
    });
    return *memory_map_;
}

TolvanInterpreter& ProgramRuns::make_interpreter(InterpreterOptions options) {
    options.pause_event = &pause_event_;
    options.memory_map = memory_map_.get();
    interpreter_ = std::make_unique<TolvanInterpreter>(std::move(options));
    return *interpreter_;
}

// While the last run's end is still to be said, a program's blocking line,
// as that end is, so that it comes after it.
void ProgramRuns::speak_and_wait(const std::string& text, double limit_seconds) {
    auto done = std::make_shared<Event>();
    const std::shared_ptr<Event> end = end_unsaid_.load();
    const bool after_end = end && !end->is_set();
    services_.speech_queue().put(
        SpeakBlocking{SpeechPayload(text), static_cast<double>(kRunSpeechPitch), done, after_end});
    done->wait_for_seconds(limit_seconds);
}

// The previous run's thread has reported its end by the time a new run may
// start; what is left of it is its return. It is joined before the
// interpreter is reset, reloaded or handed to a new thread.
void ProgramRuns::join_run_thread() {
    std::thread previous;
    {
        std::lock_guard lock(thread_mutex_);
        previous = std::move(interpreter_thread_);
    }
    if (!previous.joinable()) return;
    if (previous.get_id() == std::this_thread::get_id()) {
        previous.detach();
        return;
    }
    if (interpreter_->run_loop_active()) {
        // Never expected; a loop still running must not outlive its interpreter state.
        interpreter_->stop();
        give_stop();
        services_.speech_interrupt().set();
        host_->wake_input();
    }
    previous.join();
}

void ProgramRuns::start_interpreter_thread(RunEntry entry) {
    join_run_thread();
    std::thread thread = start_run_thread(*interpreter_, entry, [this](const RunOutcome& outcome) {
        // The window joins this thread before it goes away, so it is alive here.
        if (outcome.error) {
            const std::string message = format_message(_("ERROR: %s"), std::vector<MessageArg>{*outcome.error});
            services_.post([this, message] { services_.notify(message + "\n"); });
        }
        // A loop that refused to start reports no end: the window takes its
        // announced run back.
        if (!outcome.started)
            services_.post([this] { set_interpreter_running_state_on_main_thread(false, std::string("error")); });
    });
    std::lock_guard lock(thread_mutex_);
    interpreter_thread_ = std::move(thread);
}

// CONT and a typed GOTO or GOSUB: the interpreter keeps its variables and
// position; the window only takes the keyboard and starts the thread.
void ProgramRuns::start_continuation(RunEntry entry) {
    if (host_->close_started()) return;
    mark_run_started();
    services_.post([this] { host_->update_menu_state(); });
    services_.post([this] {
        // The run's end goes back to where this was typed (the prompt, or
        // the editor of a single step), not to where the last run began.
        // Saved before the run's own start report, which is posted later.
        mode_before_run_ = host_->active_mode();
        host_->enable_controls(false);
        host_->clear_input_field();
        host_->focus_window_keys();
        host_->forget_arrows_and_space();
    });
    host_->abort_pending_input();
    host_->set_inline_input_active(false);
    host_->set_line_edit_mode(false);
    host_->empty_key_buffer();
    start_interpreter_thread(entry);
}

// The speech worker clears the stop signal when an utterance begins, so a
// PRINT queued just before the stop would still be spoken to its end before
// the program can notice it. The signal is given again until the stopped
// program's driver is done (bounded: about 5 s).
void ProgramRuns::keep_cutting_stopped_speech(int tries_left) {
    services_.post_delayed(25, [this, tries_left] {
        if (!interpreter_busy()) return;
        if (interpreter_->get_termination_reason() != std::optional<std::string>("interrupted")) return;
        services_.speech_interrupt().set();
        if (tries_left > 0) keep_cutting_stopped_speech(tries_left - 1);
    });
}

// The typed line that asked for the run still holds the interpreter: asked
// again shortly on the GUI thread until it has returned.
void ProgramRuns::run_after_typed_line(std::optional<std::int64_t> start_line) {
    if (typed_command_running_ || !driver_mutex_.try_lock()) {
        services_.post_delayed(5, [this, start_line] { run_after_typed_line(start_line); });
        return;
    }
    driver_mutex_.unlock();
    run_program(start_line);
}

void ProgramRuns::run_program(std::optional<std::int64_t> start_line) {
    const bool step = start_in_step_mode_.exchange(false);
    if (host_->close_started()) return;
    if (host_->virtual_screen_active()) {
        host_->play_invalid_key_sound();
        return;
    }
    // One driver of the interpreter at a time: held until the run's thread
    // owns it, so no typed line starts in between. F1 during a run, or while
    // a typed command executes, interrupts it and starts nothing.
    std::unique_lock driver(driver_mutex_, std::try_to_lock);
    if (interpreter_is_running_ || !driver.owns_lock() || typed_command_running_) {
        on_interrupt_program();
        return;
    }
    const std::string text = host_->editor_text();
    if (strip_space(text).empty()) {
        // "Ready" is shown and said once, after the message, and the input
        // field takes the keys.
        services_.notify(_("Program is empty.") + "\n",
                         [this] { host_->prepare_gui_for_conversational_input(true); }, "");
        return;
    }
    if (setting_bool(*services_.settings(), "announce_running_on_start", true) && !step) {
        // Shown now rather than posted: the clearing below must come after it.
        host_->append_message(_("Running") + "\n");
        speak_and_wait(_("Running"), kRunningSpeechWait);
    }
    mode_before_run_ = host_->active_mode();
    memory_map_->poke(kKeyClickOffByte, std::int64_t{0});
    mark_run_started();
    services_.post([this] { host_->update_menu_state(); });
    host_->enable_controls(false);
    if (host_->inline_input_active()) {
        // A waiting line edit or input is abandoned; the hand-off drops it at once.
        host_->abort_pending_input();
        host_->set_line_edit_mode(false);
    }
    host_->focus_window_keys();

    try {
        std::vector<TolvanBasicLine> lines;
        bool lines_from_text = false;
        const std::optional<std::string> loaded = host_->interpreter_last_loaded_text();
        if (!loaded || *loaded != text || interpreter_->program_lines.empty()) {
            for (TolvanBasicLine& line : text_to_lines(text)) {
                if (line.line_number && *line.line_number >= 0) lines.push_back(std::move(line));
            }
            if (lines.empty()) {
                interpreter_is_running_ = false;
                services_.post([this] { host_->update_menu_state(); });
                host_->enable_controls(true);
                services_.notify(_("Nothing to run: No numbered lines found in the editor.") + "\n");
                return;
            }
            lines_from_text = true;
        } else {
            // Unchanged text: the interpreter's own lines, not tokenized again.
            for (const auto& [number, line] : interpreter_->program_lines) {
                if (number >= 0) lines.push_back(line);
            }
        }
        join_run_thread();
        interpreter_->reset();
        host_->load_editor_program(lines);
        // Only a text that fits is the interpreter's: a tokenized save would
        // otherwise take whatever it holds next for that text.
        if (lines_from_text) host_->set_interpreter_last_loaded_text(text);

        interpreter_->current_line_idx = 0;
        if (start_line) {
            const auto found = interpreter_->program_lines.find(*start_line);
            if (found == interpreter_->program_lines.end()) {
                interpreter_is_running_ = false;
                const std::string message =
                    format_message(_("ERROR: Line %s does not exist."), std::vector<MessageArg>{*start_line});
                services_.post([this, message] { host_->append_message(message + "\n"); });
                speak_and_wait(message, kStartLineErrorWait);
                services_.post([this] { set_interpreter_running_state_on_main_thread(false, std::string("error")); });
                return;
            }
            interpreter_->current_line_idx = std::distance(interpreter_->program_lines.begin(), found);
        }
        // Done here, not posted: the run's first output may already be on
        // its way to the screen once its thread starts.
        host_->clear_output_area();
        host_->empty_key_buffer();
        host_->forget_arrows_and_space();
        interpreter_->is_running = true;
        mark_run_started();
        host_->prune_breakpoints();
        interpreter_->step_mode = step;
        start_interpreter_thread(RunEntry::Run);
    } catch (const std::exception& e) {
        abandon_start(e);
    }
}

void ProgramRuns::abandon_start(const std::exception& e) {
    interpreter_is_running_ = false;
    interpreter_->is_running = false;
    host_->enable_controls(true);
    // Nothing runs: the keyboard goes back to the mode's control.
    if (host_->active_mode() == "editor")
        host_->focus_editor();
    else
        host_->focus_input_field();
    services_.post([this] { host_->update_menu_state(); });
    services_.notify(format_message(_("ERROR: %s"), std::vector<MessageArg>{exception_text(e)}) + "\n");
}

void ProgramRuns::trigger_run_from_thread(std::optional<std::int64_t> start_line) {
    // A typed RUN asks from inside its own line, which drives the interpreter
    // until it returns: the run waits for that line to end. Taken for a key
    // pressed during a typed command, it would only interrupt, and the run
    // was lost whenever the GUI thread got there first.
    if (typed_command_running_) {
        services_.post([this, start_line] { run_after_typed_line(start_line); });
        return;
    }
    services_.post([this, start_line] { run_program(start_line); });
}

void ProgramRuns::continue_program() {
    if (!interpreter_->cont_is_possible) {
        services_.post([this] {
            host_->display_output_nonblocking(_("Can't continue."));
            if (host_->active_mode() == "conversational") host_->display_output_nonblocking(_("Ready"));
        });
        return;
    }
    start_continuation(RunEntry::Continue);
}

void ProgramRuns::start_execution_from_current_pos() { start_continuation(RunEntry::Run); }

void ProgramRuns::step_line() {
    mode_before_run_ = host_->active_mode();
    if (interpreter_->cont_is_possible) {
        // No thread runs now; the continuation's thread reads the flag.
        interpreter_->step_mode = true;
        continue_program();
        return;
    }
    start_in_step_mode_ = true;
    run_program();
}

void ProgramRuns::on_interrupt_program() {
    // A typed command on the loop thread counts as well: it sets the
    // interpreter's own running flag.
    if (!interpreter_is_running_ && !interpreter_->is_running_) return;
    // Keys typed before the stop were the program's; those typed after it
    // are the input field's once the run is over.
    host_->empty_key_buffer();
    interpreter_->stop();
    give_stop();
    services_.speech_interrupt().set();
    host_->wake_input();
    keep_cutting_stopped_speech(200);
}

void ProgramRuns::on_pause_program() {
    if (!interpreter_is_running_ || program_is_paused_by_user_) return;
    program_is_paused_by_user_ = true;
    pause_event_.clear();
    services_.speak(_("Paused. Press any key to continue."));
    services_.post([this] { host_->update_menu_state(); });
}

void ProgramRuns::on_resume_program() {
    if (!interpreter_is_running_ || !program_is_paused_by_user_) return;
    program_is_paused_by_user_ = false;
    pause_event_.set();
    services_.sounds().put(make_click(2));
    services_.post([this] { host_->update_menu_state(); });
}

void ProgramRuns::on_clear_memory() {
    memory_map_->clear();
    // The return says "Ready" (none during a run, when it names the run's
    // state), so the notice adds none of its own.
    services_.notify(_("RAM has been cleared.") + "\n", [this] { host_->reset_to_conversational_mode(); }, "");
}

void ProgramRuns::run_typed_command(const std::function<void()>& command) {
    struct Clear {
        std::atomic<bool>& flag;
        ~Clear() { flag = false; }
    } clear{typed_command_running_};
    typed_command_running_ = true;
    // A line typed ahead of a run's end is handed off as the end is
    // reported, when the run's thread may still be leaving its loop; the
    // line's own running reports would be taken for the run's.
    const auto limit = std::chrono::steady_clock::now() + kQuietStopLimit;
    while (interpreter_->run_loop_active() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    command();
}

void ProgramRuns::run_command(const std::string& text) { interpreter_->run_command(text); }

void ProgramRuns::note_typed_line_end(bool line_starts_run) {
    if (interpreter_->is_running_.load()) {
        mark_run_started();
    } else if (!line_starts_run) {
        interpreter_is_running_ = false;
    }
}

std::unique_lock<std::mutex> ProgramRuns::take_interpreter_for_load() {
    // One driver of the interpreter at a time: a typed command still
    // executing on the conversational loop returns first, and no run starts
    // while the lock is held.
    std::unique_lock driver(driver_mutex_);
    if (interpreter_->run_loop_active()) {
        // A program that executed LOAD ends at its next check, unannounced,
        // as a reset ends it; its waits for speech, a pause or INPUT are
        // released.
        interpreter_->is_running_ = false;
        give_stop();
        services_.speech_interrupt().set();
        if (host_->inline_input_active()) host_->wake_input();
        const auto limit = std::chrono::steady_clock::now() + kQuietStopLimit;
        while (interpreter_->run_loop_active() && !host_->tearing_down() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A loop still running now is interrupted by the join.
    join_run_thread();
    return driver;
}

void ProgramRuns::stop_for_close() {
    close_after_stop_ = true;
    try {
        if (interpreter_) interpreter_->stop();
    } catch (const std::exception&) {
    }
    give_stop();
    services_.speech_interrupt().set();
    if (host_->inline_input_active()) host_->wake_input();
}

void ProgramRuns::give_stop() {
    stop_given_ = true;
    pause_event_.set();
}

void ProgramRuns::mark_run_started() {
    stop_given_ = false;
    interpreter_is_running_ = true;
}

void ProgramRuns::stop_run() {
    if (interpreter_) interpreter_->stop();
    give_stop();
}

}  // namespace tolvan
