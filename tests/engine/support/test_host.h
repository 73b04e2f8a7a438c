#pragma once
// A stand-in for the window in engine tests: every constructor parameter of
// the interpreter recorded, scripted INPUT answers and keys, queue workers
// that complete speech and sound requests, a fixed clock, and helpers that
// evaluate expressions and run programs on a thread with a time limit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/interpreter.h"
#include "language/memory_map.h"
#include "language/token.h"

namespace tolvan::test {

// Splits expression or statement text into tokens the way the program text
// form does for the cases tests need: string literals with their quotes,
// integer literals as IntToken, other numbers as doubles, names (with a
// trailing $), the two-character comparison operators, and single
// characters. Blanks separate.
TokenList tokenize(std::string_view text);

struct OutputRecord {
    std::string text;
    OutputOptions options;
};

struct RunningStateRecord {
    bool running = false;
    std::optional<std::string> reason;
};

// Everything the interpreter handed to the host, in call order per kind.
struct Recording {
    std::vector<OutputRecord> outputs;
    std::vector<std::pair<std::string, bool>> lprints;
    std::vector<RunningStateRecord> running_states;
    std::vector<std::string> watch_texts;
    std::vector<std::pair<std::optional<std::string>, std::vector<InputVarDescriptor>>> input_requests;
    std::vector<std::optional<std::int64_t>> run_program_calls;
    std::vector<std::string> load_file_calls;
    std::vector<std::string> line_edit_calls;
    std::vector<std::string> saved_paths;
    std::vector<std::int64_t> keyboard_ports;
    std::vector<std::string> speech_kinds;  // requests taken by the speech worker
    std::vector<std::string> sound_kinds;   // requests taken by the sound worker
    std::vector<SoundRequest> sound_requests;  // the same requests, whole
    std::vector<std::string> spoken_texts;  // texts of SPEAK_BLOCKING requests
    int erase_calls = 0;
    int key_calls = 0;
    int update_editor_calls = 0;
    int clear_program_calls = 0;
    int continue_calls = 0;
    int open_file_dialog_calls = 0;
    int sync_calls = 0;
    int prepare_prompt_calls = 0;
    int start_from_current_pos_calls = 0;
    int quit_calls = 0;
    int key_echo_calls = 0;

    // Calls of every callback together (for "no callback was called").
    std::size_t total_calls() const;
};

struct RunResult {
    bool finished = false;  // the run entry returned before the time limit
    std::optional<std::string> error;  // what the run entry threw, if anything
};

class TestHost {
public:
    struct Config {
        bool with_callbacks = true;     // false: an interpreter built with no arguments
        bool with_memory = true;
        std::chrono::milliseconds speech_delay{0};
        std::chrono::milliseconds sound_delay{0};
        LocalDateTime now{2026, 1, 1, 10, 0, 0, 0, 3};
    };

    TestHost();
    explicit TestHost(Config config);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    TolvanInterpreter& interp() { return *interp_; }
    MemoryMap* memory() { return memory_.get(); }
    SpeechQueue& speech_queue() { return speech_queue_; }
    SoundQueue& sound_queue() { return sound_queue_; }
    Event& pause_event() { return pause_event_; }

    // A snapshot of what was recorded so far.
    Recording recording() const;

    // Scripted user: answers for INPUT calls in order (an exhausted script
    // answers empty texts), keys for KEY$, bytes for the keyboard ports.
    void add_input_answers(std::vector<std::string> answers);
    void press_key(std::string key);
    void set_keyboard_row(std::int64_t port, std::int64_t value);
    // The clock the interpreter reads.
    void set_now(const LocalDateTime& now);

    // Evaluates text through the expression entry point (tokenized by tokenize()).
    BasicValue eval(std::string_view expression);
    bool condition(std::string_view condition_text);

    // Program runs. The run loop is supplied through `run_entry`; `load` puts
    // the program text into the interpreter (the default makes one line per
    // numbered text line with tokenize()).
    std::function<void(TolvanInterpreter&)> run_entry;
    std::function<void(TolvanInterpreter&, const std::string&)> load;
    void load_program_text(const std::string& text);
    // Runs `run_entry` on its own thread; past the limit the run is stopped
    // through the interpreter's stop flags and joined.
    RunResult run(std::chrono::milliseconds limit = std::chrono::seconds(10));
    RunResult run_program(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    void build_interpreter();
    void speech_worker();
    void sound_worker();

    Config config_;
    mutable std::mutex mutex_;
    Recording rec_;
    std::deque<std::vector<std::string>> answers_;
    std::deque<std::string> keys_;
    std::map<std::int64_t, std::int64_t> keyboard_rows_;
    LocalDateTime now_;

    std::unique_ptr<MemoryMap> memory_;
    SpeechQueue speech_queue_;
    SoundQueue sound_queue_;
    Event pause_event_;
    std::atomic<bool> stopping_{false};
    std::thread speech_thread_;
    std::thread sound_thread_;
    std::unique_ptr<TolvanInterpreter> interp_;
};

}  // namespace tolvan::test
