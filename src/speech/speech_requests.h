#pragma once
// The requests that every speaking part of the program puts on the speech
// queue (tts_queue). The speech worker is their only consumer; producers
// include only this header and put requests from any thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/blocking_queue.h"
#include "platform/event.h"

namespace tolvan {

// What a request asks to be said: a plain text, or a pair (text, markup
// flag). The two forms differ even with an empty text: a pair is never taken
// as "nothing to say" by purge speech.
struct SpeechPayload {
    std::string text;
    bool is_pair = false;   // sent as (text, flag)
    bool is_ssml = false;   // only meaningful for a pair

    SpeechPayload() = default;
    SpeechPayload(std::string plain_text) : text(std::move(plain_text)) {}
    SpeechPayload(const char* plain_text) : text(plain_text) {}
    SpeechPayload(std::string payload_text, bool markup_flag)
        : text(std::move(payload_text)), is_pair(true), is_ssml(markup_flag) {}

    static SpeechPayload plain(std::string t) { return SpeechPayload(std::move(t)); }
    // Markup built by the producer itself; its text pieces are escaped already.
    static SpeechPayload markup(std::string m) { return SpeechPayload(std::move(m), true); }
};

// The voice keys of the settings; a key left out takes the handler's default
// (enabled true, no voice, rate 10, pitch 10, volume 100).
struct VoiceSettings {
    std::optional<bool> voice_enabled;
    std::optional<std::string> voice_name;
    std::optional<double> voice_rate;    // 0..20, 10 normal
    std::optional<double> voice_pitch;   // 0..20, 10 neutral
    std::optional<double> voice_volume;  // 0..100
};

// "SPEAK_PURGE": say this now, cutting off what is being said; does not wait.
struct SpeakPurge {
    static constexpr const char* kind = "SPEAK_PURGE";
    std::optional<SpeechPayload> text;
    std::function<void()> completion_callback;  // posted to the GUI thread when set
    bool program_output = false;                // see is_program_speech
};

// "SPEAK_BLOCKING": say this and stay with it until it ends, is cut off by
// tts_interrupt_event or never starts; then set completion_event.
struct SpeakBlocking {
    static constexpr const char* kind = "SPEAK_BLOCKING";
    std::optional<SpeechPayload> text;
    double pitch_period = 56;
    std::shared_ptr<Event> completion_event;  // may be null
    bool program_output = false;              // see is_program_speech
    // Program speech that waits for a pause in the user's words only until
    // then, and after it only for the words under way (a run's end, said
    // within a moment even while the user types).
    std::optional<std::chrono::steady_clock::time_point> pause_wait_until = std::nullopt;
};

// "INTERRUPT": cut off what the voice is saying asynchronously.
struct Interrupt {
    static constexpr const char* kind = "INTERRUPT";
};

// "APPLY_SETTINGS": make these voice settings those of all following speech.
struct ApplySettings {
    static constexpr const char* kind = "APPLY_SETTINGS";
    VoiceSettings settings_data;
};

// "TEST_VOICE": speak a test sentence with settings still being edited, then
// put the voice back as it was.
struct TestVoice {
    static constexpr const char* kind = "TEST_VOICE";
    VoiceSettings settings_data;
    std::optional<std::string> text_to_speak;
};

// "SPEAK_CHAR_ECHO": the spoken name of a key typed while a program runs.
struct SpeakCharEcho {
    static constexpr const char* kind = "SPEAK_CHAR_ECHO";
    std::string text;
};

// "SPEAK_PURGE_WITH_HANDLE": speak the payload unchanged, report its stream
// number when it is handed to the voice and report its end (also when cut off).
struct SpeakPurgeWithHandle {
    static constexpr const char* kind = "SPEAK_PURGE_WITH_HANDLE";
    SpeechPayload text;
    std::function<void(unsigned long stream_id)> on_started_cb;  // posted to the GUI thread
    std::function<void()> on_done_cb;                             // posted to the GUI thread
};

using SpeechRequest = std::variant<SpeakPurge, SpeakBlocking, Interrupt, ApplySettings, TestVoice,
                                   SpeakCharEcho, SpeakPurgeWithHandle>;

// The speech queue counts the requests that speak or change the voice; a
// stop is left out, so that one stop does not hide another from the check
// below.
struct CountsUnlessInterrupt {
    bool operator()(const SpeechRequest& request) const { return !std::holds_alternative<Interrupt>(request); }
};

using SpeechQueue = BlockingQueue<SpeechRequest, CountsUnlessInterrupt>;

// True once a request other than a stop was put on the queue after `mark`
// (its puts() then): a later command or move spoke, and a delayed request
// of the earlier one must give way.
inline bool put_since(const SpeechQueue& queue, std::uint64_t mark) { return queue.puts() != mark; }

// Puts `request` only when nothing but stops was put since `mark`. Errors of
// the put are the caller's.
inline void put_unless_put_since(SpeechQueue& queue, std::uint64_t mark, SpeechRequest request) {
    if (!put_since(queue, mark)) queue.put(std::move(request));
}

// A Ctrl's late stop (put a few milliseconds after the key, to catch a
// speech that was starting just then): put only when no request but a stop
// was put since `mark` (when Ctrl went down). Such a request came from a
// command of the same chord or later and purges the voice itself; the stop
// must not cut it.
inline void put_interrupt_unless_put_since(SpeechQueue& queue, std::uint64_t mark) {
    put_unless_put_since(queue, mark, Interrupt{});
}

// The late stop of a Ctrl pressed now, to be run a few milliseconds later;
// the queue must outlive it.
inline std::function<void()> late_ctrl_stop(SpeechQueue& queue) {
    return [&queue, mark = queue.puts()] { put_interrupt_unless_put_since(queue, mark); };
}

// What a program run or a typed command says (its output and INPUT
// prompts), as against what answers the user's own keys: the window's
// modes, boxes, menus and help. The user's speech goes first: it overtakes
// program speech still waiting, cuts the program's line under way, and is
// heard to its end before the program speaks again, beginning with that
// line, whole.
inline bool is_program_speech(const SpeechRequest& request) {
    if (const auto* blocking = std::get_if<SpeakBlocking>(&request)) return blocking->program_output;
    if (const auto* purge = std::get_if<SpeakPurge>(&request)) return purge->program_output;
    return false;
}

// What becomes of program speech, as the window decides from where the
// keyboard is: spoken; held until the user is back with the program (the
// program waits for it); not begun yet, while a line under way goes on (a
// chord's letter may be on its way); or shown only (a typed command's later
// lines once the user has gone to the editor or a box). A run told to stop
// is never held: it speaks on to its end, and a line the user's words cut
// is not said again.
enum class ProgramSpeech { speak, hold, wait, drop, stopping };

// The kind word of a request, for logs and tests.
inline const char* speech_request_kind(const SpeechRequest& request) {
    return std::visit([](const auto& r) { return std::decay_t<decltype(r)>::kind; }, request);
}

}  // namespace tolvan
