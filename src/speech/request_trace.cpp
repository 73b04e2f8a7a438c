/*
 * Records the requests that the speech and sound workers take off their queues, and the focus and
 * screen changes, as entries for a JSON-lines file and for in-process listeners. A hook checks the
 * atomic flag first, then builds its text and passes it through add_entry to Trace::add, which
 * stamps, writes and delivers it. One mutex guards the file, the listener map and the clock, so
 * entries keep one order for all takers. Whoever changes the file or the listeners must hold that
 * mutex and refresh the flag before letting go.
 */
#include "speech/request_trace.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "language/number_text.h"

namespace tolvan {
namespace {

using Clock = std::chrono::steady_clock;

// Only the presence of a payload is tested, so one with an empty text still leaves the blank after
// the head.
std::string with_text(std::string head, const std::optional<SpeechPayload>& payload) {
    if (payload) head += " " + payload->text;
    return head;
}

// Frequencies 400 and 800 for 100 ms in shape 5 give "400:800/100/5"; with no frequency the text
// starts at the first slash.
std::string tone_text(const ToneParams& params) {
    std::string out;
    for (std::size_t i = 0; i < params.frequencies.size(); ++i) {
        if (i > 0) out += ":";
        out += display_number(params.frequencies[i]);
    }
    return out + "/" + display_number(params.length_ms) + "/" + std::to_string(params.shape);
}

struct Trace {
    std::mutex mutex;
    // A copy of state guarded by the mutex, kept so that hooks can test it without locking. It may
    // be out of date by the time a hook acts on it.
    std::atomic<bool> active{false};  // a file or a listener
    std::FILE* file = nullptr;
    std::map<std::size_t, std::function<void(const TraceEntry&)>> listeners;
    // Starts at 1 because a TraceListenerHandle uses 0 for "holds no listener".
    std::size_t next_id = 1;
    // Set once and kept when the file closes, so times run on across a later open.
    std::optional<Clock::time_point> start;

    // Call with the mutex held, after each change to the file or the listeners; otherwise hooks
    // would go on skipping entries or doing needless work.
    void update_active() { active.store(file != nullptr || !listeners.empty(), std::memory_order_release); }
    void start_clock() {
        if (!start) start = Clock::now();
    }

    void add(TraceEntry entry) {
        std::lock_guard lock(mutex);
        // The hook tested the flag without the lock, so the last taker may have left since then.
        if (!file && listeners.empty()) return;
        start_clock();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - *start).count();
        // Rounds to whole microseconds but stores milliseconds: 1234.567 us becomes 1235, stored
        // as 1.235.
        entry.t_ms = std::round(us) / 1000.0;
        if (file) write_line(entry);
        for (auto& [id, listener] : listeners) {
            // An exception from one listener must not keep the entry from the listeners after it.
            try {
                listener(entry);
            } catch (...) {
            }
        }
    }

    // Needs the mutex held and an open file. Line breaks inside a screen text are escaped by the
    // JSON dump, so each entry stays on one line.
    void write_line(const TraceEntry& entry) {
        nlohmann::ordered_json line;
        line["t_ms"] = entry.t_ms;
        line["source"] = entry.source;
        if (entry.source == "screen")
            line["text"] = entry.text;
        else
            line["request"] = entry.request;
        // Bytes that are not UTF-8 become U+FFFD rather than losing the line.
        std::string out = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), file);
        // Flushed per entry, so another process can follow the file and a crash loses none of the
        // lines already written.
        std::fflush(file);
    }
};

Trace& trace() {
    static Trace* instance = new Trace;  // outlives every thread that may still trace at exit
    return *instance;
}

void add_entry(const char* source, std::string request, std::string text) noexcept {
    try {
        // The time of 0 is a placeholder that Trace::add fills in under the lock.
        trace().add(TraceEntry{0, source, std::move(request), std::move(text)});
    } catch (...) {
    }
}

bool tracing() { return trace().active.load(std::memory_order_acquire); }

}  // namespace

std::string describe_speech_request(const SpeechRequest& request) {
    return std::visit(
        [](const auto& r) -> std::string {
            using R = std::decay_t<decltype(r)>;
            // The branch is chosen at compile time for each request type. A type without a branch
            // of its own is described by its kind word alone, so it must have a kind member.
            if constexpr (std::is_same_v<R, SpeakPurge>)
                return with_text(R::kind, r.text);
            else if constexpr (std::is_same_v<R, SpeakBlocking>)
                return with_text(std::string(R::kind) + "@" + display_number(r.pitch_period), r.text);
            else if constexpr (std::is_same_v<R, TestVoice>)
                return r.text_to_speak ? std::string(R::kind) + " " + *r.text_to_speak : std::string(R::kind);
            else if constexpr (std::is_same_v<R, SpeakCharEcho>)
                return std::string(R::kind) + " " + r.text;
            else if constexpr (std::is_same_v<R, SpeakPurgeWithHandle>)
                return std::string(R::kind) + " " + r.text.text;
            else
                return R::kind;
        },
        request);
}

std::string describe_sound_request(const SoundRequest& request) {
    return std::visit(
        [](const auto& r) -> std::string {
            using R = std::decay_t<decltype(r)>;
            // UnknownSoundCmd and StopSoundManager have no kind member and therefore need their
            // own branches ahead of the last one.
            if constexpr (std::is_same_v<R, SoundCmd>)
                return std::string(R::kind) + " " + tone_text(r.params);
            else if constexpr (std::is_same_v<R, SoundThenTtsCmd>)
                return std::string(R::kind) + " " + tone_text(r.params) + " " + r.text;
            else if constexpr (std::is_same_v<R, ClickCmd>)
                return std::string(R::kind) + " " + std::to_string(r.click_number) +
                       (r.pitch_period ? "@" + std::to_string(*r.pitch_period) : std::string());
            else if constexpr (std::is_same_v<R, PlayEchoCmd>)
                return std::string(R::kind) + " " + r.name;
            else if constexpr (std::is_same_v<R, UnknownSoundCmd>)
                return r.command;
            else if constexpr (std::is_same_v<R, StopSoundManager>)
                return "STOP";
            else
                return R::kind;
        },
        request);
}

bool request_trace_open(const std::string& path) {
    // Opened before the lock is taken and before the old file is closed, so a failure leaves the
    // running trace going. The "e" asks glibc for close-on-exec, which keeps the file from child
    // processes.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file) return false;
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    if (t.file) std::fclose(t.file);
    t.file = file;
    t.start_clock();
    t.update_active();
    return true;
}

// Taking the mutex keeps the file from being closed in the middle of a line. A call with no file
// open changes nothing.
void request_trace_close() {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    if (t.file) std::fclose(t.file);
    t.file = nullptr;
    t.update_active();
}

// The returned handle owns the registration: dropping it removes the listener at once.
TraceListenerHandle request_trace_add_listener(std::function<void(const TraceEntry&)> listener) {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    const std::size_t id = t.next_id++;
    t.listeners.emplace(id, std::move(listener));
    t.start_clock();
    t.update_active();
    return TraceListenerHandle(id);
}

// Drops the listener held so far, then takes over the other's id and leaves 0 there, so just one
// handle erases it. Without the self test, a self-move would unregister the listener.
TraceListenerHandle& TraceListenerHandle::operator=(TraceListenerHandle&& other) noexcept {
    if (this != &other) {
        reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// Waits for a delivery in progress on another thread, so the listener is not called again once
// this returns.
void TraceListenerHandle::reset() {
    if (id_ == 0) return;
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    t.listeners.erase(id_);
    t.update_active();
    id_ = 0;
}

void trace_speech_taken(const SpeechRequest& request) noexcept {
    if (!tracing()) return;
    // The description is built before add_entry is entered, so its own catch does not cover a
    // failure here, and an exception leaving a noexcept function would end the program.
    try {
        add_entry("speech", describe_speech_request(request), {});
    } catch (...) {
    }
}

void trace_sound_taken(const SoundRequest& request) noexcept {
    if (!tracing()) return;
    try {
        add_entry("sound", describe_sound_request(request), {});
    } catch (...) {
    }
}

void trace_focus_changed(const std::string& kind) noexcept {
    if (!tracing()) return;
    try {
        add_entry("focus", kind, {});
    } catch (...) {
    }
}

void trace_screen_changed(const std::string& screen_text) noexcept {
    if (!tracing()) return;
    try {
        add_entry("screen", {}, screen_text);
    } catch (...) {
    }
}

}  // namespace tolvan
