#pragma once
// The speech worker: the one thread that owns the voice object and serves
// the speech queue (tts_queue) in order. Producers put SpeechRequest values
// on tts_queue() from any thread; the window, key handlers and dialogs use
// the events, the critical section and the flags below.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/moment_mark.h"
#include "platform/voice.h"
#include "speech/speech_host.h"
#include "speech/speech_requests.h"
#include "speech/voices.h"

namespace tolvan {

struct SpeechWorkerState;

class SpeechWorker {
public:
    using PlatformFactory = std::function<std::unique_ptr<SpeechPlatform>()>;

    // `make_platform` defaults to the backend named by TOLVAN_SPEECH. The
    // queue and events exist from here on; requests put before start() wait.
    explicit SpeechWorker(std::shared_ptr<SpeechHost> host, PlatformFactory make_platform = {});
    ~SpeechWorker();
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;

    // Starts the worker thread (once).
    void start();
    // The close of the window: sets the stop event, puts INTERRUPT, takes
    // every waiting request off unserved (completion events set) and waits
    // at most 0.3 s for the thread to end.
    void shutdown();

    SpeechQueue& tts_queue();
    Event& tts_interrupt_event();
    Event& tts_thread_stop_event();

    // The speech critical section, on while a voiced modal dialog is shown:
    // purge speech is postponed and INTERRUPT purges nothing.
    void tts_begin_critical();
    void tts_end_critical();
    bool tts_critical_section() const;

    // True while a blocking speech or a key echo is being spoken (read under tts_lock).
    bool is_in_blocking_speak() const;

    // The installed voices, published together; empty until the worker has
    // filled them.
    VoiceList voice_list() const;

    // The settings pitch written by the worker; nullopt until it has applied settings.
    std::optional<double> current_pitch_value() const;
    // The absolute middle pitch of a pitch period at the current settings pitch.
    int pitch_period_to_absmiddle(double pitch_period) const;

    // The editor's marker that its last spoken character was cut off: set
    // to true by every purge speech served outside the critical section.
    void attach_last_char_interrupted(std::shared_ptr<std::atomic<bool>> marker);

    // When the voice was last given words that are not a program's.
    const MomentMark& user_spoke() const;

    // Requests taken off the queue and requests marked done (for tests).
    long requests_taken() const;
    long requests_done() const;
    // Name of the backend in use once started ("espeak-ng", "record", "null").
    std::string backend_name() const;

private:
    std::shared_ptr<SpeechWorkerState> state_;
    std::thread thread_;
};

}  // namespace tolvan
