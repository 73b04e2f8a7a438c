#pragma once
// The window's speaking front-ends: the operations through which the window,
// its dialogs and the speech and sound workers speak, announce and notify,
// and the speech of program output and INPUT prompts (segment speech with
// speech control sequences). They only put requests on the speech and sound
// queues and start short-lived waiter threads; they never touch the voice.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "speech/front_end_host.h"
#include "speech/sound_manager.h"
#include "speech/speech_requests.h"
#include "speech/speech_sequences.h"

namespace tolvan {

struct FrontEndsState;

// A request put without waiting for it: its completion event, and how long
// the speaker would have waited for it at most (none: until it is set).
struct QueuedSpeech {
    std::shared_ptr<Event> done;
    std::optional<double> limit_seconds;
};
using QueuedSpeechList = std::vector<QueuedSpeech>;

class FrontEnds {
public:
    // The host and both queues must outlive this object; waiter threads that
    // are still blocked when it goes away touch none of them afterwards.
    FrontEnds(FrontEndHost& host, SpeechQueue& tts_queue, SoundQueue& sound_queue);
    ~FrontEnds();
    FrontEnds(const FrontEnds&) = delete;
    FrontEnds& operator=(const FrontEnds&) = delete;

    // ---- front-ends; safe on any thread, never wait

    // Purge speech: cuts off what the voice says when the worker takes it.
    // An empty text puts nothing.
    void speak(std::string_view text);
    // Queued speech behind earlier requests; nobody waits for it.
    void announce(std::string_view text, std::int64_t pitch = NEUTRAL_PITCH_PERIOD);
    // Queued speech at the neutral pitch; `on_done` (when set) runs on the
    // GUI thread once it has been spoken.
    void speak_nonblocking_with_done(std::string_view text, std::function<void()> on_done);
    // Shows `text` in the output area and speaks it without its trailing
    // line break. With a callback or a non-empty `announce_after` the text
    // is spoken at the interpreter's pitch period (56 without an
    // interpreter) and, once spoken, "ready" adds "Ready", "mode" adds
    // "Interactive mode" as purge speech, and then the callback is posted;
    // otherwise the text is purge speech. `purge` has no effect.
    void notify(const std::string& text, std::function<void()> callback = {},
                std::string_view announce_after = "ready", bool purge = true);

    // ---- program output and INPUT prompts; block the calling thread
    //
    // Given `queued`, the output ones put the same requests in the same
    // order but wait for none of them (the GUI thread must not): what they
    // would have waited for is added to `queued` instead.

    // Runs one command segment and returns the pitch period for what
    // follows. Never throws; a command that cannot run does nothing.
    std::int64_t execute_scs_command(std::string_view cmd, std::string_view param, std::int64_t pitch,
                                     QueuedSpeechList* queued = nullptr);
    // Speaks one piece as blocking speech and returns when it has been
    // spoken: a piece of one to three punctuation marks is a 250 ms pause,
    // marks at its ends are not spoken and a semicolon is a 250 ms break.
    // `program`: what a program or a typed command says (is_program_speech).
    void speak_one_segment(std::string_view text_seg, std::int64_t pitch, QueuedSpeechList* queued = nullptr,
                           bool program = false);
    // The segment walk over a text that may carry speech control sequences;
    // returns the pitch period in force at its end.
    std::int64_t speak_scs_segments(std::string_view text, std::int64_t pitch, QueuedSpeechList* queued = nullptr,
                                    bool program = false);
    // Speech of program output (PRINT, SAY): the walk when the text has
    // "!%", else one segment.
    void speak_output_text(std::string_view text, std::int64_t pitch, QueuedSpeechList* queued = nullptr,
                           bool program = false);
    // Posts `fn` to the GUI thread once every queued request has ended (or
    // its time limit has passed), from a short-lived waiter thread; at once
    // when the list is empty.
    void post_when_done(QueuedSpeechList queued, std::function<void()> fn);
    // Speech of an INPUT prompt: the walk when the text has "!%", else one
    // blocking request at that pitch, waited for. It is program speech.
    void speak_prompt_text(std::string_view text, std::int64_t pitch);
    // What the output area shows of such a text.
    static std::string shown_text(std::string_view text);

private:
    // Puts blocking speech; waits for it, or adds it to `queued` when given.
    void speak_blocking(SpeechPayload payload, std::int64_t pitch, QueuedSpeechList* queued, bool program);

    FrontEndHost& host_;
    SpeechQueue& tts_queue_;
    SoundQueue& sound_queue_;
    std::shared_ptr<FrontEndsState> state_;
};

}  // namespace tolvan
