#pragma once
// The request trace: one entry per request a worker takes off its queue and
// per change of the output area, in the order they happen, written as JSON
// lines to the file named by TOLVAN_TRACE and handed to in-process
// listeners (GUI tests). Costs one atomic load per call while nobody
// listens.
#include <cstddef>
#include <functional>
#include <string>

#include "speech/sound_requests.h"
#include "speech/speech_requests.h"

namespace tolvan {

// "SPEAK_BLOCKING@56 4", "SPEAK_PURGE Ready", "INTERRUPT", "SPEAK_CHAR_ECHO a":
// the kind word, the pitch period of blocking speech after "@", then a blank
// and the payload text as it stands (markup too) when the request has one.
std::string describe_speech_request(const SpeechRequest& request);
// "CLICK 2", "CLICK 2@56", "SOUND 290/100/5" (frequencies joined by ":",
// then the length and the shape; "SOUND /250/5" is a silence), "BEEP",
// "PLAY_ECHO eletter", "SOUND_THEN_TTS 800/100/1 text".
std::string describe_sound_request(const SoundRequest& request);

struct TraceEntry {
    double t_ms = 0;     // since the trace started
    std::string source;  // "speech", "sound", "screen" or "focus"
    std::string request; // the description, for "speech" and "sound"; the kind of control, for "focus"
    std::string text;    // the whole screen text, for "screen"
};

// Starts writing entries to `path` (truncated); false when it cannot be
// opened. The first open or listener starts the trace's clock.
bool request_trace_open(const std::string& path);
// Stops writing to the file (listeners stay).
void request_trace_close();

// Removes its listener when reset or destroyed.
class TraceListenerHandle {
public:
    TraceListenerHandle() = default;
    explicit TraceListenerHandle(std::size_t id) : id_(id) {}
    ~TraceListenerHandle() { reset(); }
    TraceListenerHandle(TraceListenerHandle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    TraceListenerHandle& operator=(TraceListenerHandle&& other) noexcept;
    TraceListenerHandle(const TraceListenerHandle&) = delete;
    TraceListenerHandle& operator=(const TraceListenerHandle&) = delete;
    void reset();

private:
    std::size_t id_ = 0;
};

// Calls `listener` with every entry from now on, under the trace's lock (in
// the order of the file); it must not call back into the trace.
[[nodiscard]] TraceListenerHandle request_trace_add_listener(std::function<void(const TraceEntry&)> listener);

// The hooks. Never throw.
void trace_speech_taken(const SpeechRequest& request) noexcept;
void trace_sound_taken(const SoundRequest& request) noexcept;
void trace_screen_changed(const std::string& screen_text) noexcept;
// What kind of control took the keyboard ("input_field", "editor", "dialog",
// "other", "none"), so a scenario types only once its keys have a taker.
void trace_focus_changed(const std::string& kind) noexcept;

}  // namespace tolvan
