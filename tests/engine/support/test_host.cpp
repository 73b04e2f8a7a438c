/*
 * Runs a TolvanInterpreter without a window: callbacks and two queues take its output and
 * requests, and what arrives is written to a Recording. The program runs on a thread that run()
 * starts, two worker threads consume speech and sound requests, and the test feeds and reads from
 * its own thread, so the shared state is guarded by mutex_. Answers, keys and the time have to be
 * set before the program asks for them. Programs enter through the load hook and start through
 * run_entry, which must be set before run().
 */
#include "engine/support/test_host.h"

#include <charconv>
#include <filesystem>
#include <unistd.h>

namespace tolvan::test {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as name characters, so a UTF-8 letter of several bytes stays within one
// token. The cast is needed because a signed char would never compare as 0x80 or more.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The process id keeps test processes that run side by side apart, and the counter keeps the hosts
// within one process apart.
std::filesystem::path unused_ram_file() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("tolvan-engine-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".dat");
}

}  // namespace

// Each pass tries string, number, name, two-character operator and single character in that order,
// and the first match moves i past its token. `A$<=10` gives the name A$, the operator <= and the
// integer 10. A minus sign is a token of its own, so `-5` gives two.
TokenList tokenize(std::string_view text) {
    TokenList tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') { ++i; continue; }
        if (c == '"') {
            // The token keeps its quotes. A string without a closing quote runs to the end of the
            // text.
            const std::size_t close = text.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
            tokens.emplace_back(std::string(text.substr(i, end - i)));
            i = end;
            continue;
        }
        // A dot starts a number only when a digit follows: `.5` is one float, while a lone dot
        // falls through to the single-character case.
        if (is_digit(c) || (c == '.' && i + 1 < text.size() && is_digit(text[i + 1]))) {
            std::size_t j = i;
            bool is_float = false;
            while (j < text.size() && is_digit(text[j])) ++j;
            if (j < text.size() && text[j] == '.') {
                is_float = true;
                ++j;
                while (j < text.size() && is_digit(text[j])) ++j;
            }
            if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
                // k looks ahead so that j moves only for a complete exponent. `1E3` becomes the
                // float 1000, but `2E+` stays the integer 2, followed by the tokens E and +.
                std::size_t k = j + 1;
                if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
                if (k < text.size() && is_digit(text[k])) {
                    while (k < text.size() && is_digit(text[k])) ++k;
                    j = k;
                    is_float = true;
                }
            }
            const std::string_view lit = text.substr(i, j - i);
            if (is_float) {
                double v = 0;
                std::from_chars(lit.data(), lit.data() + lit.size(), v);
                tokens.emplace_back(v);
            } else {
                IntToken t;
                auto res = std::from_chars(lit.data(), lit.data() + lit.size(), t.value);
                // The literal holds nothing but digits here, so the only possible error is a value
                // out of range; the digits are then kept as text.
                if (res.ec != std::errc()) t.digits = std::string(lit);
                tokens.emplace_back(t);
            }
            i = j;
            continue;
        }
        if (is_name_char(c)) {
            std::size_t j = i;
            while (j < text.size() && is_name_char(text[j])) ++j;
            // One dollar sign belongs to the name before it. Digits may follow inside a name but
            // not begin it, as the number case comes first: `A1` is one token, `1A` is two.
            if (j < text.size() && text[j] == '$') ++j;
            tokens.emplace_back(std::string(text.substr(i, j - i)));
            i = j;
            continue;
        }
        if (i + 1 < text.size()) {
            const std::string_view two = text.substr(i, 2);
            if (two == "<=" || two == ">=" || two == "<>") {
                tokens.emplace_back(std::string(two));
                i += 2;
                continue;
            }
        }
        tokens.emplace_back(std::string(1, c));
        ++i;
    }
    return tokens;
}

// The spoken texts and the sound requests are left out of the sum, because the workers store them
// along with an entry in speech_kinds or sound_kinds that is already counted.
std::size_t Recording::total_calls() const {
    return outputs.size() + lprints.size() + running_states.size() + watch_texts.size() + input_requests.size() +
           run_program_calls.size() + load_file_calls.size() + line_edit_calls.size() + saved_paths.size() +
           keyboard_ports.size() + speech_kinds.size() + sound_kinds.size() +
           static_cast<std::size_t>(erase_calls + key_calls + update_editor_calls + clear_program_calls +
                                    continue_calls + open_file_dialog_calls + sync_calls + prepare_prompt_calls +
                                    start_from_current_pos_calls + quit_calls + key_echo_calls);
}

TestHost::TestHost() : TestHost(Config{}) {}

// The memory map has to exist before build_interpreter(), which hands its raw pointer to the
// interpreter; without memory that pointer is null.
TestHost::TestHost(Config config) : config_(config), now_(config.now) {
    pause_event_.set();
    if (config_.with_memory) memory_ = std::make_unique<MemoryMap>(unused_ram_file());
    speech_thread_ = std::thread([this] { speech_worker(); });
    sound_thread_ = std::thread([this] { sound_worker(); });
    build_interpreter();
    load = [](TolvanInterpreter& interp, const std::string& text) {
        std::size_t start = 0;
        // With a final line break, start equals the size once more and gives an empty line, which
        // is skipped for want of a number. For `10 BEEP` the number is 10 and the rest is
        // tokenized; a repeated number replaces the earlier line.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string_view line = std::string_view(text).substr(start, end - start);
            std::size_t digits = 0;
            while (digits < line.size() && is_digit(line[digits])) ++digits;
            if (digits > 0) {
                std::int64_t number = 0;
                std::from_chars(line.data(), line.data() + digits, number);
                interp.program_lines[number] = TolvanBasicLine(number, tokenize(line.substr(digits)));
            }
            start = end + 1;
        }
    };
}

TestHost::~TestHost() {
    // The flag must be set before the two requests are queued. The workers block in get() and look
    // at the flag only afterwards, so a request taken with the flag unset would be handled as an
    // ordinary one and join() would wait forever.
    stopping_ = true;
    speech_queue_.put(Interrupt{});
    sound_queue_.put(StopSoundManager{});
    speech_thread_.join();
    sound_thread_.join();
}

void TestHost::build_interpreter() {
    if (!config_.with_callbacks) {
        interp_ = std::make_unique<TolvanInterpreter>();
        return;
    }
    InterpreterOptions o;
    o.input_callback = [this](const std::optional<std::string>& prompt, const std::vector<InputVarDescriptor>& vars) {
        // The callbacks take the mutex because they can run on the program's thread while the test
        // reads the recording or adds input from another.
        std::lock_guard lock(mutex_);
        rec_.input_requests.emplace_back(prompt, vars);
        // Without queued answers each variable gets an empty string, so two variables get two. A
        // queued vector is passed on as it is, even if its length differs from the number of
        // variables.
        std::vector<std::string> answer(vars.size());
        if (!answers_.empty()) {
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
        return answer;
    };
    o.output_callback = [this](const std::string& text, const OutputOptions& options) {
        std::lock_guard lock(mutex_);
        rec_.outputs.push_back({text, options});
    };
    o.tts_queue = &speech_queue_;
    o.sound_queue = &sound_queue_;
    o.memory_map = memory_.get();
    o.erase_callback = [this] { std::lock_guard lock(mutex_); ++rec_.erase_calls; };
    o.key_callback = [this] {
        std::lock_guard lock(mutex_);
        ++rec_.key_calls;
        // An empty string means that no key is waiting; otherwise each call uses up one key,
        // oldest first.
        if (keys_.empty()) return std::string();
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    };
    o.set_running_state_callback = [this](bool running, const std::optional<std::string>& reason) {
        std::lock_guard lock(mutex_);
        rec_.running_states.push_back({running, reason});
    };
    o.set_key_echo_callback = [this](bool) { std::lock_guard lock(mutex_); ++rec_.key_echo_calls; };
    o.update_editor_callback = [this] { std::lock_guard lock(mutex_); ++rec_.update_editor_calls; };
    o.pause_event = &pause_event_;
    o.clear_program_callback = [this] { std::lock_guard lock(mutex_); ++rec_.clear_program_calls; };
    o.run_program_callback = [this](std::optional<std::int64_t> line) {
        std::lock_guard lock(mutex_);
        rec_.run_program_calls.push_back(line);
    };
    o.continue_program_callback = [this] { std::lock_guard lock(mutex_); ++rec_.continue_calls; };
    o.open_file_dialog_callback = [this] { std::lock_guard lock(mutex_); ++rec_.open_file_dialog_calls; };
    o.load_file_callback = [this](const std::string& name) {
        std::lock_guard lock(mutex_);
        rec_.load_file_calls.push_back(name);
    };
    o.sync_program_from_editor_callback = [this] { std::lock_guard lock(mutex_); ++rec_.sync_calls; };
    o.prepare_prompt_callback = [this] { std::lock_guard lock(mutex_); ++rec_.prepare_prompt_calls; };
    o.prepare_line_edit_callback = [this](const std::string& text) {
        std::lock_guard lock(mutex_);
        rec_.line_edit_calls.push_back(text);
    };
    o.program_saved_callback = [this](const std::string& path) {
        std::lock_guard lock(mutex_);
        rec_.saved_paths.push_back(path);
    };
    o.start_from_current_pos_callback = [this] { std::lock_guard lock(mutex_); ++rec_.start_from_current_pos_calls; };
    o.quit_app_callback = [this] { std::lock_guard lock(mutex_); ++rec_.quit_calls; };
    o.inp_keyboard_callback = [this](std::int64_t port) {
        std::lock_guard lock(mutex_);
        rec_.keyboard_ports.push_back(port);
        auto it = keyboard_rows_.find(port);
        // A port that the test has not set reads as 0.
        return it == keyboard_rows_.end() ? std::int64_t{0} : it->second;
    };
    o.lprint_callback = [this](const std::string& text, bool newline) {
        std::lock_guard lock(mutex_);
        rec_.lprints.emplace_back(text, newline);
    };
    o.watch_callback = [this](const std::string& text) {
        std::lock_guard lock(mutex_);
        rec_.watch_texts.push_back(text);
    };
    // The time stands still during a run and changes only through set_now(), so results that
    // depend on it can be repeated.
    o.clock = [this] {
        std::lock_guard lock(mutex_);
        return now_;
    };
    interp_ = std::make_unique<TolvanInterpreter>(std::move(o));
}

void TestHost::speech_worker() {
    for (;;) {
        SpeechRequest request = speech_queue_.get();
        // The flag can be seen with any request in hand, not just the Interrupt from the
        // destructor, so the current request and the queued ones have their completion events set.
        // A thread waiting for its speech would otherwise stay blocked.
        if (stopping_) {
            if (auto* b = std::get_if<SpeakBlocking>(&request); b && b->completion_event) b->completion_event->set();
            // Complete whatever is still queued, then end.
            while (auto rest = speech_queue_.try_get())
                if (auto* b = std::get_if<SpeakBlocking>(&*rest); b && b->completion_event) b->completion_event->set();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            rec_.speech_kinds.emplace_back(speech_request_kind(request));
            if (auto* b = std::get_if<SpeakBlocking>(&request); b && b->text) rec_.spoken_texts.push_back(b->text->text);
        }
        // The delay stands for the time of speaking. It runs without the mutex, so the recording
        // can be read meanwhile, and the completion event follows it.
        if (config_.speech_delay.count() > 0) std::this_thread::sleep_for(config_.speech_delay);
        if (auto* b = std::get_if<SpeakBlocking>(&request); b && b->completion_event) b->completion_event->set();
    }
}

void TestHost::sound_worker() {
    auto done_event = [](SoundRequest& r) -> std::shared_ptr<Event> {
        return std::visit(
            [](auto& x) -> std::shared_ptr<Event> {
                // The requires test lets one lambda serve request types with and without a done
                // event; those without give null, and the callers then have nothing to set.
                if constexpr (requires { x.done; }) return x.done;
                return nullptr;
            },
            r);
    };
    auto kind_of = [](const SoundRequest& r) -> std::string {
        return std::visit(
            [](const auto& x) -> std::string {
                using T = std::decay_t<decltype(x)>;
                if constexpr (requires { T::kind; }) return T::kind;
                else if constexpr (std::is_same_v<T, UnknownSoundCmd>) return x.command;
                else return "STOP";
            },
            r);
    };
    for (;;) {
        SoundRequest request = sound_queue_.get();
        // Both conditions are needed: a StopSoundManager that comes while the host is in use is
        // recorded like other requests. Those queued ahead of the final one are still recorded and
        // delayed, so three of them at 300 ms hold the destructor for about 900 ms.
        if (std::holds_alternative<StopSoundManager>(request) && stopping_) {
            while (auto rest = sound_queue_.try_get())
                if (auto e = done_event(*rest)) e->set();
            return;
        }
        {
            // The request is recorded before the delay, so a test can wait for its entry to appear
            // and then act while the sound still counts as playing.
            std::lock_guard lock(mutex_);
            rec_.sound_kinds.push_back(kind_of(request));
            rec_.sound_requests.push_back(request);
        }
        if (config_.sound_delay.count() > 0) std::this_thread::sleep_for(config_.sound_delay);
        if (auto e = done_event(request)) e->set();
    }
}

Recording TestHost::recording() const {
    // The caller gets a copy made under the lock; later calls show only in a new copy.
    std::lock_guard lock(mutex_);
    return rec_;
}

void TestHost::add_input_answers(std::vector<std::string> answers) {
    std::lock_guard lock(mutex_);
    // One vector answers one INPUT request, in the order in which they were added.
    answers_.push_back(std::move(answers));
}

void TestHost::press_key(std::string key) {
    std::lock_guard lock(mutex_);
    keys_.push_back(std::move(key));
}

void TestHost::set_keyboard_row(std::int64_t port, std::int64_t value) {
    std::lock_guard lock(mutex_);
    keyboard_rows_[port] = value;
}

void TestHost::set_now(const LocalDateTime& now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

BasicValue TestHost::eval(std::string_view expression) {
    const TokenList tokens = tokenize(expression);
    return interp_->eval_expr_from_tokens(tokens);
}

bool TestHost::condition(std::string_view condition_text) {
    const TokenList tokens = tokenize(condition_text);
    return interp_->eval_bool(tokens);
}

void TestHost::load_program_text(const std::string& text) {
    // The reset drops the interpreter's earlier state but not the recording, so a test with
    // several programs on one host has to compare from the previous sizes.
    interp_->reset();
    if (load) load(*interp_, text);
}

// Runs the program on a thread of its own and waits up to the limit. A run that is still going
// then is told to stop and is joined, with finished left false.
RunResult TestHost::run(std::chrono::milliseconds limit) {
    RunResult result;
    if (!run_entry) {
        result.error = "no run entry";
        return result;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread runner([&] {
        std::optional<std::string> error;
        // An exception that left the thread's function would end the whole test process, so it is
        // caught here and handed over as text.
        try {
            run_entry(*interp_);
        } catch (const std::exception& e) {
            error = e.what();
        }
        // The error is stored before done is set, under the same lock, so a waiter that sees done
        // also sees the error.
        std::lock_guard lock(m);
        result.error = std::move(error);
        done = true;
        cv.notify_all();
    });
    {
        std::unique_lock lock(m);
        // The predicate covers a run that ends before the wait begins: done is already true, and
        // the missed notification does not matter.
        result.finished = cv.wait_for(lock, limit, [&] { return done; });
    }
    if (!result.finished) {
        // What stop() writes: the run sees it at its next checkpoint.
        interp_->external_interrupt = true;
        interp_->set_termination_reason(std::string("interrupted"));
        interp_->is_running_ = false;
        interp_->cont_is_possible = true;
        // A run held at the pause event could not reach its next checkpoint, so the event is set
        // last, once the stop state is in place.
        pause_event_.set();
    }
    // The thread uses the local mutex, condition variable and result by reference, so it must end
    // before they go out of scope. The limit therefore says when the stop is asked for, not when
    // this call returns.
    runner.join();
    return result;
}

RunResult TestHost::run_program(const std::string& text, std::chrono::milliseconds limit) {
    load_program_text(text);
    return run(limit);
}

}  // namespace tolvan::test
