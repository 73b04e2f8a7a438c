#pragma once
// The BASIC interpreter: one object that holds a program, its variables and
// the state of a run, and reaches the world outside only through the
// callbacks and queues given to its constructor. Every one of them is
// optional; an interpreter built with none works without a window.
//
// Threads: the object starts no thread. stop() and the debugger may be called
// from the window's threads while a run goes on, so the run flags and
// pitch_period are atomics, and termination_reason, breakpoints,
// watched_vars and watch_pending are guarded by `lock` (never held while a
// callback runs). Everything else belongs to the thread that runs the
// interpreter.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/debug_collections.h"
#include "engine/run_state.h"
#include "language/local_clock.h"
#include "language/thermometer.h"
#include "language/token.h"
#include "language/value.h"
#include "language/values.h"
#include "platform/blocking_queue.h"
#include "platform/event.h"
#include "speech/sound_requests.h"
#include "speech/speech_requests.h"

namespace tolvan {

class MemoryMap;
struct ThenPartCache;

// One variable of an INPUT statement, as the input callback receives it.
struct InputVarDescriptor {
    std::string name;
    bool is_string = false;
};

// The optional arguments of an output call. A message passes only its text,
// so the defaults are those of a message.
struct OutputOptions {
    bool add_newline = true;
    std::int64_t pitch_period = 56;
    std::optional<std::int64_t> cursor_row;  // set after CURSOR
    std::optional<std::int64_t> cursor_col;
};

using SoundQueue = BlockingQueue<SoundRequest>;

// The constructor's parameters; every one may be left empty.
struct InterpreterOptions {
    // The prompt is none when the statement has none (the window then asks with "Enter data").
    std::function<std::vector<std::string>(const std::optional<std::string>& prompt,
                                           const std::vector<InputVarDescriptor>& vars)>
        input_callback;
    std::function<void(const std::string& text, const OutputOptions& options)> output_callback;
    SpeechQueue* tts_queue = nullptr;
    SoundQueue* sound_queue = nullptr;
    MemoryMap* memory_map = nullptr;
    std::function<void()> erase_callback;
    std::function<std::string()> key_callback;
    std::function<void(bool running, const std::optional<std::string>& reason)> set_running_state_callback;
    std::function<void(bool enabled)> set_key_echo_callback;  // never called
    std::function<void()> update_editor_callback;
    Event* pause_event = nullptr;  // set = may run
    std::function<void()> clear_program_callback;
    std::function<void(std::optional<std::int64_t> start_line)> run_program_callback;
    std::function<void()> continue_program_callback;
    std::function<void()> open_file_dialog_callback;
    std::function<void(const std::string& filename)> load_file_callback;
    std::function<void()> sync_program_from_editor_callback;
    std::function<void()> prepare_prompt_callback;  // never called
    std::function<void(const std::string& line_text)> prepare_line_edit_callback;
    std::function<void(const std::string& path)> program_saved_callback;
    // A typed SAVE to .bas that would turn letters into "?": true goes on.
    // Given the lines and letters (describe_code_page_losses); without it
    // such a SAVE is refused.
    std::function<bool(const std::string& described)> confirm_code_page_losses_callback;
    std::function<void()> start_from_current_pos_callback;
    std::function<void()> quit_app_callback;
    std::function<std::int64_t(std::int64_t port)> inp_keyboard_callback;
    std::function<void(const std::string& text, bool add_newline)> lprint_callback;
    std::function<void(const std::string& text)> watch_callback;
    // The local clock of TIME$, DATE$, the clock ports and the thermometer
    // (the system clock when empty). Tests set it; the window does not.
    LocalClock clock;
};

// The parameter binding of a user function while its body is evaluated.
// A call binds one name: that one is held in place, without a heap block.
class LocalVars {
public:
    LocalVars() = default;
    LocalVars(std::string key, BasicValue value) { set(std::move(key), std::move(value)); }
    const BasicValue* find(std::string_view key) const {
        if (has_first_ && first_.first == key) return &first_.second;
        for (const auto& [k, v] : more_)
            if (k == key) return &v;
        return nullptr;
    }
    void set(std::string key, BasicValue value) {
        if (!has_first_ || first_.first == key) {
            first_ = {std::move(key), std::move(value)};
            has_first_ = true;
            return;
        }
        for (auto& [k, v] : more_)
            if (k == key) { v = std::move(value); return; }
        more_.emplace_back(std::move(key), std::move(value));
    }
    bool empty() const { return !has_first_; }

private:
    bool has_first_ = false;
    std::pair<std::string, BasicValue> first_;
    std::vector<std::pair<std::string, BasicValue>> more_;
};

// Nesting of expressions, conditions and user function calls is bounded, so
// that a self-calling FN ends in an error instead of exhausting the stack.
inline constexpr int MAX_EVAL_DEPTH = 256;
// The most bytes that the variables' array elements and texts may take
// together. The largest array the element cap allows (16,777,216 elements
// of 40 bytes) fits, with room for texts; a second one does not.
inline constexpr std::size_t MAX_VARIABLE_BYTES = std::size_t{1} << 30;

class TolvanInterpreter {
public:
    explicit TolvanInterpreter(InterpreterOptions options = {});
    TolvanInterpreter(const TolvanInterpreter&) = delete;
    TolvanInterpreter& operator=(const TolvanInterpreter&) = delete;

    // ---- variables and debugger state ----
    // Stores that may grow them go through assign_scalar, assign_array_element
    // and create_array, which keep the variable storage budget; emptying
    // them goes through clear_variables.
    std::unordered_map<std::string, BasicValue> scalar_vars;
    std::unordered_map<std::string, BasicArray> array_vars;
    // Contents guarded by lock; empty() and size() may be read without it.
    CountedSet<std::int64_t> breakpoints;
    CountedSet<std::string> watched_vars;
    std::function<void(const std::string& text)> watch_callback;
    std::atomic<bool> step_mode{false};
    std::atomic<bool> debug_skip_next_check{false};
    WatchPendingList watch_pending;  // first-change order; guarded by lock like the two times
    double watch_first_ts = 0.0;
    double watch_last_ts = 0.0;

    // ---- program and position ----
    std::map<std::int64_t, TolvanBasicLine> program_lines;
    // Index into the ascending line numbers of the line to run next; none is
    // the no-line marker of NEW and SYSTEM (neither below nor at/after the end).
    std::optional<std::int64_t> current_line_idx = 0;
    bool program_ram_valid = false;
    bool program_ram_dirty = false;
    std::optional<std::int64_t> program_ram_end_exclusive;
    std::int64_t data_pointer = 0;
    std::vector<BasicValue> data_values;
    std::vector<ReturnRecord> return_stack;
    std::optional<ThenContext> then_context;
    std::vector<ThenContext> then_context_stack;
    // Split THEN/ELSE parts of recent IF statements, reused when the same IF
    // runs again (if_statement.cpp).
    std::shared_ptr<ThenPartCache> then_part_cache;
    std::vector<ForRecord> for_loop_stack;
    std::unordered_map<std::string, FunctionDef> user_functions;

    // ---- callbacks and queues (the constructor's parameters) ----
    std::function<std::vector<std::string>(const std::optional<std::string>&, const std::vector<InputVarDescriptor>&)>
        input_callback;
    std::function<void(const std::string&, const OutputOptions&)> output_callback;
    std::function<void(const std::string&, bool)> lprint_callback;
    SpeechQueue* tts_queue = nullptr;
    SoundQueue* sound_queue = nullptr;
    MemoryMap* memory_map = nullptr;
    std::function<void()> erase_callback;
    std::function<std::string()> key_callback;
    std::function<void(bool, const std::optional<std::string>&)> set_running_state_callback;
    std::function<void(bool)> set_key_echo_callback;
    std::function<void()> update_editor_callback;
    Event* pause_event = nullptr;
    std::function<void(std::optional<std::int64_t>)> run_program_callback;
    std::function<void()> continue_program_callback;
    std::function<void()> clear_program_callback;
    std::function<void()> open_file_dialog_callback;
    std::function<void(const std::string&)> load_file_callback;

    // ---- run state, output, sound ----
    std::int64_t sound_length = 4;
    std::int64_t sound_shape = 0;
    bool last_jump_from_next = false;
    std::optional<std::int64_t> resume_from_cmd_index;
    std::atomic<bool> is_running_{false};  // a run or command is in progress and may go on
    std::int64_t output_mode = 0;
    std::optional<std::string> pending_print_separator;   // "," or ";"
    std::optional<std::string> pending_lprint_separator;  // "," or ";"
    std::int64_t current_lprint_col = 0;
    std::atomic<bool> cont_is_possible{false};
    std::int64_t current_print_col = 0;
    std::int64_t current_print_row = 0;
    std::atomic<std::int64_t> pitch_period{56};
    std::atomic<bool> external_interrupt{false};

    std::function<void()> sync_program_from_editor_callback;
    std::function<void()> prepare_prompt_callback;
    std::function<void(const std::string&)> program_saved_callback;
    std::function<bool(const std::string&)> confirm_code_page_losses_callback;
    std::function<void()> start_from_current_pos_callback;
    std::function<void()> quit_app_callback;
    std::function<std::int64_t(std::int64_t)> inp_keyboard_callback;
    std::function<void(const std::string&)> prepare_line_edit_callback;

    std::optional<double> last_rnd_value;
    bool cursor_was_set = false;
    TolvanThermal thermal_sensor;
    std::map<std::int64_t, std::int64_t> port_state;
    std::optional<std::map<std::int64_t, std::int64_t>> rtc_latch;
    std::optional<std::int64_t> on_error_goto_line;
    std::optional<std::string> last_extended_string_var_name;

    // The program checker's sandbox: a comparison that fails for its values
    // is not tried again as arithmetic, so an evaluation there ends in a
    // syntax error only when the expression's form alone calls for one.
    bool syntax_probe = false;

    // Set by the window, not by the constructor.
    std::atomic<bool> is_running{false};
    std::optional<std::filesystem::path> programs_folder;

    // The local clock (the system clock unless a test injected one).
    LocalClock clock;
    LocalDateTime local_now() const { return clock ? clock() : system_local_time(); }

    // The interpreter lock: termination_reason, breakpoints, watched_vars and
    // watch_pending. Never held while a callback runs.
    mutable std::mutex lock;
    std::optional<std::string> get_termination_reason() const;
    void set_termination_reason(std::optional<std::string> reason);

    // ==== Debugger: breakpoints, single step, watches, variable list ====
    // debugger.cpp, watches.cpp, variable_editing.cpp. The run loop's hooks
    // (debug_break_reason, debug_stop, flush_watch) and the assignments
    // (assign_scalar, assign_array_element) are declared with the run loop.

    // True when the run loop must ask debug_break_reason before a line:
    // three relaxed atomic reads, no lock.
    bool debug_check_needed() const noexcept {
        return !breakpoints.empty() || step_mode.load(std::memory_order_relaxed) ||
               debug_skip_next_check.load(std::memory_order_relaxed);
    }
    // Empties breakpoints, watches and pending changes and clears both flags
    // (NEW and loading another program).
    void clear_debug_state();
    // The window's breakpoint changes, each under the lock.
    void add_breakpoint(std::int64_t line_num);
    void remove_breakpoint(std::int64_t line_num);
    void clear_breakpoints();
    // Drops the breakpoints of lines the program no longer has.
    void keep_breakpoints_only(const std::set<std::int64_t>& existing_lines);
    std::set<std::int64_t> breakpoint_list() const;

    // A scalar is watched under its key, an array under its key and "()";
    // `kind` is "scalar" or "array".
    static std::string watch_key(const std::string& var_key, std::string_view kind);
    // True when the variable is watched after the switch.
    bool toggle_watch(const std::string& var_key, std::string_view kind);
    bool is_watched(const std::string& var_key, std::string_view kind) const;
    // A value as announcements and the variable list say it ("empty" for "").
    static std::string format_watch_value(const BasicValue& value);
    // Seconds of the monotonic clock behind the watch times (the steady
    // clock unless a test injects one).
    std::function<double()> watch_clock;
    double watch_now() const;

    // (key, kind) with kind "scalar" or "array"; an array's key has no "()".
    using VariablePair = std::pair<std::string, std::string>;
    // Every variable with a value and every watched one, in display order.
    std::vector<VariablePair> list_variables() const;
    // The scalar's value, or "" / 0.0 when it has none (nothing is stored).
    BasicValue get_scalar_value(const std::string& var_key) const;
    // A value typed in the variable editor; ValueError when a number is
    // expected and the text is not one.
    static BasicValue parse_debug_value(bool is_string, std::string_view text);
    // Element indices typed in the variable editor, checked against the
    // array; ValueError with the reason otherwise.
    std::vector<std::int64_t> parse_array_indices(const std::string& var_key, std::string_view text) const;
    // The variable editor's stores: no assignment, so no watch report, but
    // the storage budget is kept; its error (a ValueError) changes nothing.
    void store_edited_scalar(const std::string& var_key, BasicValue value);
    void store_edited_element(const std::string& var_key, const std::vector<std::int64_t>& indices, BasicValue value);

    // ---- reset ----
    void reset();
    void soft_reset();

    // ---- the variable storage budget (variable_budget.cpp) ----
    // Array elements count sizeof(BasicValue) each from their creation on,
    // texts their bytes while a variable or element holds them. Tests may
    // set a smaller budget.
    std::size_t variable_budget = MAX_VARIABLE_BYTES;
    std::size_t variable_bytes_used() const { return variable_bytes_; }
    // Creates the array under `key` once its elements fit the budget.
    std::unordered_map<std::string, BasicArray>::iterator create_array(std::string key,
                                                                       const std::vector<std::int64_t>& bounds,
                                                                       bool is_string);
    // Empties scalar_vars and array_vars and gives their bytes back.
    void clear_variables();

    // ---- expression entry points ----
    // The value of a token list: 0.0 when empty, a lone number directly, a
    // comparison as 1.0/0.0 through the condition evaluator, anything else
    // through the expression evaluator. `local_vars` is the parameter binding
    // of a user function body.
    BasicValue eval_expr_from_tokens(std::span<const Token> tokens, const LocalVars* local_vars = nullptr);
    // The value of an expression given as text; the empty text when blank.
    BasicValue eval_expr(std::string_view expr_str);
    // The truth of an IF condition. Errors other than BasicShutdown become
    // "Error in logical expression: ..." value errors.
    bool eval_bool(std::span<const Token> condition_tokens);
    // One comparison or one bare value as a truth value.
    bool eval_simple_comparison(std::span<const Token> tokens, const LocalVars* local_vars = nullptr);
    // The parts of an argument list between its top-level commas; empty parts
    // are dropped. The parts view `tokens`, which must outlive them.
    static std::vector<std::span<const Token>> split_by_comma_outside_parens(std::span<const Token> tokens);

    // ---- I/O ports ----
    std::int64_t inp_port(const BasicValue& port);
    void out_port(const BasicValue& port, const BasicValue& value);

    // Sends a message (text alone) to the output callback, when there is one.
    void output_message(const std::string& text);

    // Nesting guard of the evaluators: one level per primary, nested
    // condition and user function call.
    class DepthGuard {
    public:
        explicit DepthGuard(TolvanInterpreter& interp);
        ~DepthGuard() { --interp_.eval_depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        TolvanInterpreter& interp_;
    };

    // ==== Running programs: run loop, lines, statements, program image ====
    // run_loop.cpp, statement_split.cpp, line_dispatch.cpp, assignment.cpp,
    // def_fn.cpp, print_output.cpp, lprint_output.cpp, standard_statements.cpp,
    // misc_statements.cpp, data_prepass.cpp, program_image_members.cpp.

    // The run loop's pace: chunks of CHUNK_SIZE steps on a schedule of one
    // chunk per TARGET_SECONDS_PER_CHUNK (run_pacing.h), so at most
    // TARGET_IPS steps a second.
    static constexpr int CHUNK_SIZE = 5;
    static constexpr double TARGET_SECONDS_PER_CHUNK = 0.000125;
    static constexpr int TARGET_IPS = 40000;
    // Tests and benchmarks only: false runs the loop without its pacing wait.
    std::atomic<bool> run_pacing_enabled{true};
    // Tests and benchmarks only: called on the running thread after every
    // chunk with the moment the chunk started (after the pause wait) and the
    // number of steps it ran. Set it before the run starts.
    std::function<void(std::chrono::steady_clock::time_point, int)> chunk_observer;

    // Runs the program from current_line_idx until it ends. Errors of
    // statements never leave it. True when the run started (false for an
    // empty program or a start line past the end), so that a caller that
    // announced a run can take the announcement back.
    bool run_execution_loop();
    // reset(), load_program(lines), start at the first line, run here.
    void run_program(const std::vector<TolvanBasicLine>& lines);
    // Ends a run from any thread. From another thread only the atomics and
    // the reason are written; the executing thread clears its THEN contexts
    // and continuation markers at its next statement boundary.
    void stop();
    // CONT: continues at current_line_idx.
    bool resume_execution();
    // True while a run loop is executing on some thread (a typed command
    // that runs no loop leaves it false). LIST announces a running state of
    // its own only when no run is going on, and SAVE and LOAD keep a running
    // program inside the programs folder.
    std::atomic<int> run_loop_depth{0};
    bool run_loop_active() const noexcept { return run_loop_depth.load(std::memory_order_acquire) > 0; }

    // One line typed in conversational mode (or run after EDIT): a numbered
    // line edits the program, anything else runs at once. BasicShutdown
    // passes through; other errors become output lines.
    void run_command(std::string_view command_str);

    // The thread that executes statements marks itself with this scope
    // (the run loop does; an immediate command should too), so that stop()
    // from another thread defers the clearing of run state to it.
    class ExecutionScope {
    public:
        explicit ExecutionScope(TolvanInterpreter& interp);
        ~ExecutionScope();
        ExecutionScope(const ExecutionScope&) = delete;
        ExecutionScope& operator=(const ExecutionScope&) = delete;

    private:
        TolvanInterpreter& interp_;
        bool outermost_ = false;
    };
    // Clears the state that stop() leaves to the executing thread, when a
    // stop() from another thread asked for it. Cheap when nothing is pending.
    void apply_pending_stop_cleanup() {
        if (stop_cleanup_pending_.load(std::memory_order_acquire)) apply_stop_cleanup_now();
    }

    // ---- statement splitting (no state; the program checker uses these) ----
    static StatementList split_line_into_commands(std::span<const Token> tokens);
    static StatementList split_commands_by_colon(std::span<const Token> tokens);
    static std::vector<TokenList> split_args_by_delimiter(std::span<const Token> tokens, std::string_view delimiter);
    static std::optional<std::size_t> find_own_else_index(std::span<const Token> tokens);
    // An assignment without LET: the statement's first word (upper case) is
    // no statement keyword and one of its items is "=". The program checker
    // asks the same question, so run and check agree.
    static bool is_assignment_without_let(std::string_view first_word, std::span<const Token> statement);

    // ---- line execution and dispatch ----
    // Runs the statements of one line; true when it moved current_line_idx
    // itself or opened a THEN context. The statements run from a copy, and
    // the line handed to their handlers carries the line number only.
    bool execute_single_line_commands(const TolvanBasicLine& line_obj,
                                      const std::vector<std::int64_t>& sorted_line_numbers);
    // GOSUB of a program line: pushes the line form of the return record.
    bool execute_gosub(std::span<const Token> tokens, const std::vector<std::int64_t>& sorted_line_numbers,
                       std::int64_t next_cmd_index);

    // Statements of other files, called by the dispatcher. `tokens` hold the
    // keyword first unless said otherwise; `cmd_index` is -1 inside THEN/ELSE.
    bool execute_if_statement(std::span<const Token> tokens, const TolvanBasicLine& line_obj,
                              const std::vector<std::int64_t>& sorted_line_numbers, std::int64_t cmd_index);
    bool execute_next_then_command(const std::vector<std::int64_t>& sorted_line_numbers);
    void handle_for_loop(std::span<const Token> tokens, const TolvanBasicLine& line_obj, std::int64_t cmd_index,
                         bool in_context);
    // NEXT, GOTO, RETURN, ON, END, STOP, RUN, NEW, SYSTEM.
    bool handle_jump_command(std::span<const Token> tokens, const std::vector<std::int64_t>& sorted_line_numbers);
    // Appends a GOSUB return record; fails when 10,000 calls are open already.
    void push_return_record(ReturnRecord record);
    // Debugger hooks of the run loop and the watch operations.
    std::optional<std::string> debug_break_reason(std::int64_t line_num);
    void debug_stop(const std::string& reason);
    void record_watch(const std::string& group, const std::string& name, std::optional<BasicValue> old_value,
                      const BasicValue& new_value);
    void flush_watch(bool force = false);
    // Standard statements of other files; `args` are the items after the keyword.
    void execute_restore(std::span<const Token> args);
    void execute_read(std::span<const Token> args);
    void execute_dim(std::span<const Token> args);
    void execute_pitch(std::span<const Token> args);
    void execute_click(std::span<const Token> args);
    void execute_beep(std::span<const Token> args);
    void execute_sound(std::span<const Token> args);
    void execute_input(std::span<const Token> args);
    void execute_renum(std::span<const Token> args);
    void execute_list(std::span<const Token> args);
    void execute_llist(std::span<const Token> args);
    void execute_edit(std::span<const Token> args);
    void execute_mode(std::span<const Token> args);
    void execute_load(std::span<const Token> args);
    void execute_save(std::span<const Token> args);
    void execute_dir(std::span<const Token> args);

    // ---- assignment and DEF FN ----
    // `tokens` without LET.
    void handle_assignment(std::span<const Token> tokens);
    void track_string_var_extension(const std::string& var_key, const BasicValue& new_value);
    void assign_scalar(const std::string& var_key, BasicValue value);
    void assign_array_element(const std::string& var_key, BasicArray& array_var,
                              const std::vector<std::int64_t>& indices, BasicValue value);
    // `tokens` after DEF.
    void handle_def_fn(std::span<const Token> tokens);

    // ---- the standard statements ----
    // Every statement the dispatcher does not handle itself; `tokens` keyword first.
    void handle_standard_command(std::span<const Token> tokens, const TolvanBasicLine& line_obj,
                                 std::int64_t cmd_index);
    void execute_randomize(std::span<const Token> args);
    void execute_erase(std::span<const Token> args);
    // KEY$ as a statement: takes the pending key and gives it back.
    std::string execute_key_statement(std::span<const Token> args);

    // ---- PRINT, ?, SAY and LPRINT ----
    static constexpr std::int64_t TAB_ZONE_WIDTH = 8;
    // Most blanks one SPC or TAB may produce.
    static constexpr std::int64_t MAX_SPC_TAB_COUNT = 65535;
    // One element of a print part list: a separator (',' or ';') or an item.
    struct PrintPart {
        char separator = 0;               // ',' or ';'; 0 for an item
        std::span<const Token> item;      // views the tokens given to parse_print_args
        bool is_separator() const { return separator != 0; }
    };
    static std::vector<PrintPart> parse_print_args(std::span<const Token> args_tokens);
    void execute_print_command(std::span<const Token> args);
    void execute_lprint_command(std::span<const Token> args);

    // ---- DATA pre-pass ----
    void preprocess_data_statements();
    static std::vector<BasicValue> parse_data_constants(std::span<const Token> tokens);

    // ---- the program image and the .bas bytes ----
    void load_program(const std::vector<TolvanBasicLine>& lines);
    void sync_program_to_memory_map();
    bool is_program_ram_address(std::int64_t address) const;
    std::int64_t peek16(std::int64_t addr) const;
    std::vector<std::pair<std::int64_t, std::string>> read_tokenized_program_from_memory() const;
    bool refresh_program_lines_from_memory_if_needed(bool update_editor = false);
    std::string serialize_program() const;

private:
    std::optional<std::string> termination_reason_;  // guarded by lock
    // Bytes charged to the variable storage budget.
    std::size_t variable_bytes_ = 0;
    // `added` bytes take the place of `released` ones; fails with the
    // budget's error, changing nothing, when they do not fit.
    void charge_variable_bytes(std::size_t released, std::size_t added);
    // `stored` is about to replace `replaced` (none for a new variable):
    // fails for a text that is too long or does not fit the budget.
    void charge_store(const BasicValue* replaced, const BasicValue& stored);
    int eval_depth_ = 0;
    // ---- run state of the executing thread (run_loop.cpp) ----
    void apply_stop_cleanup_now();
    // A line of the run by position, with the program change count it was
    // looked up at: it is looked up again once that count has moved on.
    struct RunLine {
        const TolvanBasicLine* line = nullptr;
        std::uint64_t looked_up_at = 0;
    };
    void run_main_loop(const std::vector<std::int64_t>& sorted_line_numbers, std::vector<RunLine>& run_lines);
    // Counts the steps after which program_lines may have changed: a
    // statement such as POKE, RUN or LOAD, any THEN statement, and a pause
    // (typed line edits may come in).
    std::uint64_t program_change_count_ = 0;
    void end_run_steps(bool after_failure);
    std::atomic<bool> stop_cleanup_pending_{false};
    std::thread::id executing_thread_;  // guarded by lock
    int execution_depth_ = 0;           // guarded by lock
    // Reused buffers of the line executor (one per nesting level in use).
    struct LineScratch;
    std::vector<std::shared_ptr<LineScratch>> line_scratch_pool_;
    friend class LineScratchLease;
};

}  // namespace tolvan
