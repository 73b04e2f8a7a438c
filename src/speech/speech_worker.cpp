#include "speech/speech_worker.h"


#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <type_traits>
#include <utility>

#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"
#include "speech/missing_voice_notice.h"
#include "speech/request_trace.h"
#include "speech/speech_markup.h"

namespace tolvan {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int FLAGS_MARKUP = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_XML;         // 11
constexpr int FLAGS_PLAIN = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;      // 19
constexpr int FLAGS_PURGE = SPF_PURGEBEFORESPEAK;                                   // 2, with an empty text
constexpr double kNeutralPitchPeriod = 56;
// How long a program's line waits once the user's words have ended.
constexpr auto kUserWordsGap = 150ms;

// A settings value as the voice object takes it: an exact half goes to the
// even neighbour; a value that is not a number fails.
int to_voice_int(double v) {
    if (!std::isfinite(v)) throw SpeechError(_("value is not a number"));
    const double r = round_half_even(v);
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        throw SpeechError(_("value out of range"));
    return static_cast<int>(r);
}

bool is_blank(std::string_view text) { return strip_space(text).empty(); }

std::string what_of(const std::exception_ptr& error) {
    return exception_text(error);
}

// Ends every unserved request so that nobody waits for it.
void complete_unserved(SpeechRequest& request) {
    if (auto* blocking = std::get_if<SpeakBlocking>(&request))
        if (blocking->completion_event) blocking->completion_event->set();
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

struct SpeechWorkerState : std::enable_shared_from_this<SpeechWorkerState> {
    std::shared_ptr<SpeechHost> host;
    SpeechWorker::PlatformFactory make_platform;

    SpeechQueue tts_queue;
    Event tts_thread_stop_event;
    Event tts_interrupt_event;
    Event finished;

    mutable std::mutex tts_lock;          // guards is_in_blocking_speak and writes of the section
    std::atomic<bool> tts_critical_section{false};
    bool is_in_blocking_speak = false;

    mutable std::mutex voices_mutex;
    VoiceList voices;

    std::atomic<double> current_pitch_value{std::numeric_limits<double>::quiet_NaN()};

    std::mutex marker_mutex;
    std::shared_ptr<std::atomic<bool>> last_char_interrupted;

    std::atomic<long> taken{0};
    std::atomic<long> done{0};

    mutable std::mutex backend_mutex;
    std::string backend;

    std::unique_ptr<SpeechPlatform> platform;  // worker thread only
    bool voice_has_user_speech = false;        // worker thread only: the last words given the voice
    std::optional<Clock::time_point> user_speech_ended;  // worker thread only: when they were heard out
    MomentMark user_spoke;
    bool speech_fell_back = false;             // worker thread only: the null voice stands in
    bool program_line_was_held = false;        // worker thread only: the first program line waiting

    // ---- helpers

    void task_done() { ++done; }

    std::optional<double> current_pitch() const {
        const double v = current_pitch_value.load();
        if (std::isnan(v)) return std::nullopt;
        return v;
    }

    void notify_error(const char* message_id, const std::string& detail) {
        try {
            host->post_notify(format_message(_(message_id), std::vector<MessageArg>{detail}));
        } catch (...) {
        }
    }

    void post_callback(std::function<void()> fn) {
        try {
            host->post(std::move(fn));
        } catch (...) {
        }
    }

    void set_in_blocking_speak(bool value) {
        std::lock_guard lock(tts_lock);
        is_in_blocking_speak = value;
    }

    VoiceTokenPtr find_voice_token(VoiceObject& speaker, const std::optional<std::string>& stored) {
        return match_voice_token(enumerate_voice_tokens(*platform, speaker), stored);
    }

    // ---- start-up

    void initialize_speaker_settings(VoiceObject& speaker) {
        try {
            const VoiceSettings settings = host->voice_settings();
            speaker.set_volume(to_voice_int(settings.voice_volume.value_or(100)));
            speaker.set_rate(to_voice_int(settings.voice_rate.value_or(10) - 10));
            current_pitch_value = settings.voice_pitch.value_or(10);
            if (auto token = find_voice_token(speaker, settings.voice_name)) speaker.set_voice(std::move(token));
        } catch (...) {
            notify_error("ERROR: SAPI speaker initial setup failed: %s", what_of(std::current_exception()));
        }
    }

    void fill_voice_list(VoiceObject& speaker) {
        try {
            VoiceList list = build_voice_list(enumerate_voice_tokens(*platform, speaker));
            std::lock_guard lock(voices_mutex);
            voices = std::move(list);
        } catch (...) {
            notify_error("ERROR: Failed to load voice list: %s", what_of(std::current_exception()));
        }
    }

    std::unique_ptr<VoiceObject> make_voice() {
        std::unique_ptr<VoiceObject> speaker;
        try {
            platform = make_platform ? make_platform() : make_speech_platform_from_env();
            if (!platform) throw SpeechError(_("No voice could be made."));
            speaker = platform->create_voice();
            if (!speaker) throw SpeechError(_("No voice could be made."));
        } catch (...) {
            // Without a voice every request is still served and finished, silently.
            notify_error("ERROR: Speech output could not be started: %s", what_of(std::current_exception()));
            speech_fell_back = true;
            platform = make_null_speech_platform();
            speaker = platform->create_voice();
        }
        std::lock_guard lock(backend_mutex);
        backend = platform->backend_name();
        return speaker;
    }

    // Said once, after any error of the start: a voice that cannot read
    // the interface language is no error, but the user must know of it.
    void tell_of_missing_voice(VoiceObject& speaker) {
        if (speech_fell_back) return;
        try {
            const std::string lang = host->interface_language();
            if (auto notice = missing_voice_notice(enumerate_voice_tokens(*platform, speaker), lang))
                host->post_notify(*notice);
        } catch (...) {
        }
    }

    // ---- the thread

    void tts_worker_loop() {
        std::unique_ptr<VoiceObject> speaker = make_voice();
        initialize_speaker_settings(*speaker);
        fill_voice_list(*speaker);
        tell_of_missing_voice(*speaker);

        while (!tts_thread_stop_event.is_set()) {
            try {
                auto request = tts_queue.get_picked_for(
                    100ms, 10ms, [&](const std::deque<SpeechRequest>& waiting) { return pick_next(*speaker, waiting); });
                if (!request) continue;
                ++taken;
                trace_speech_taken(*request);
                dispatch(*speaker, std::move(*request));
            } catch (...) {
                notify_error("ERROR: TTS worker thread error: %s", what_of(std::current_exception()));
                if (taken > 0 && taken - done > 0) task_done();
            }
        }
        while (auto request = tts_queue.try_get()) complete_unserved(*request);
        finished.set();
    }

    // ---- the user's speech before the program's

    ProgramSpeech program_speech_now() const {
        try {
            return host->program_speech();
        } catch (...) {
            return ProgramSpeech::speak;
        }
    }

    // True while the voice still says what answered the user, and a moment
    // after: a window that waits for its words to end before it says the
    // next ones (a box's "Cancelled", then the mode) is not cut in between.
    bool user_speech_playing(VoiceObject& speaker) {
        if (!voice_has_user_speech) return false;
        try {
            if (speaker.running_state() == SRSE_IS_SPEAKING) {
                user_speech_ended.reset();
                return true;
            }
        } catch (...) {
        }
        const auto now = Clock::now();
        if (!user_speech_ended) user_speech_ended = now;
        if (now - *user_speech_ended < kUserWordsGap) return true;
        voice_has_user_speech = false;
        user_speech_ended.reset();
        return false;
    }

    // A line whose wait for the user's pause is over, once the voice is
    // done with the user's words under way. A line the window held has
    // lost that: the words of the place the user went to come whole.
    bool pause_wait_over(VoiceObject& speaker, const SpeechRequest& request) {
        const auto* blocking = std::get_if<SpeakBlocking>(&request);
        if (program_line_was_held || !blocking || !blocking->pause_wait_until ||
            Clock::now() < *blocking->pause_wait_until)
            return false;
        try {
            return speaker.running_state() != SRSE_IS_SPEAKING;
        } catch (...) {
            return true;
        }
    }

    // The request to serve next: the first that is not program speech; else
    // the first program speech, once the window lets it speak (or drops it)
    // and the user's last words have been said.
    std::optional<std::size_t> pick_next(VoiceObject& speaker, const std::deque<SpeechRequest>& waiting) {
        for (std::size_t i = 0; i < waiting.size(); ++i)
            if (!is_program_speech(waiting[i])) return i;
        const ProgramSpeech place = program_speech_now();
        if (place == ProgramSpeech::drop) return 0;
        if (place == ProgramSpeech::hold) {
            program_line_was_held = true;
            return std::nullopt;
        }
        if (place == ProgramSpeech::wait) return std::nullopt;
        if (user_speech_playing(speaker) && !pause_wait_over(speaker, waiting.front())) return std::nullopt;
        program_line_was_held = false;
        return 0;
    }

    enum class LineEnd { done, held };

    // Whether a program's line under way gives way, and how it then ends:
    // held when the window holds program speech (it is said again on the
    // return) or the user's speech waits behind it (it is said again after
    // it: a key's stop signal cut the line before, and its echo or answer
    // must not cost another); done when the window drops it or the run is
    // stopping. A wait for a chord's letter lets it go on. A stop waiting
    // does not count: the keys that cut program
    // output give the stop signal themselves, and a click's late stop must
    // not cut the line the resumed program has just begun.
    std::optional<LineEnd> program_line_gives_way() {
        const ProgramSpeech place = program_speech_now();
        if (place == ProgramSpeech::hold) return LineEnd::held;
        if (place == ProgramSpeech::drop) return LineEnd::done;
        if (tts_queue.any_waiting(
                [](const SpeechRequest& r) { return !is_program_speech(r) && !std::holds_alternative<Interrupt>(r); }))
            return place == ProgramSpeech::stopping ? LineEnd::done : LineEnd::held;
        return std::nullopt;
    }

    // A stop put on the queue cuts the window's own blocking speech under
    // way at once, as the stop signal does; behind it, it would come too
    // late to stop it (a Ctrl in a window that only puts a stop).
    bool stop_waiting() const {
        if (tts_critical_section) return false;
        return tts_queue.any_waiting([](const SpeechRequest& r) { return std::holds_alternative<Interrupt>(r); });
    }

    void note_spoken(bool program) {
        voice_has_user_speech = !program;
        user_speech_ended.reset();
        if (!program) user_spoke.mark();
    }

    void dispatch(VoiceObject& speaker, SpeechRequest&& request) {
        std::visit(Overloaded{
                       [&](SpeakPurge& r) { serve_purge(speaker, std::move(r)); },
                       [&](SpeakBlocking& r) {
                           if (handle_blocking_speak(speaker, r.text, r.pitch_period, r.completion_event,
                                                     r.program_output) == LineEnd::held)
                               tts_queue.put_front(std::move(r));
                       },
                       [&](Interrupt&) {
                           if (!tts_critical_section) speaker.speak("", FLAGS_PURGE);
                           task_done();
                       },
                       [&](ApplySettings& r) { handle_apply_settings(speaker, r.settings_data); },
                       [&](TestVoice& r) { handle_test_voice(speaker, r.settings_data, r.text_to_speak); },
                       [&](SpeakCharEcho& r) { handle_char_echo_speak(speaker, r.text); },
                       [&](SpeakPurgeWithHandle& r) { serve_purge_with_handle(speaker, r); },
                   },
                   request);
    }

    // ---- SPEAK_PURGE and the critical section

    void serve_purge(VoiceObject& speaker, SpeakPurge request) {
        if (tts_critical_section) {
            // Postponed: back at the end of the queue 25 ms later, again and
            // again until the section ends.
            std::weak_ptr<SpeechWorkerState> weak = shared_from_this();
            bool scheduled = false;
            try {
                scheduled = host->post_delayed(25, [weak, request] {
                    if (auto self = weak.lock()) {
                        try {
                            self->tts_queue.put(request);
                        } catch (...) {
                        }
                    }
                });
            } catch (...) {
                scheduled = false;
            }
            if (!scheduled) {
                std::this_thread::sleep_for(25ms);
                try {
                    tts_queue.put(request);
                } catch (...) {
                }
            }
            task_done();
            return;
        }
        {
            std::lock_guard lock(marker_mutex);
            if (last_char_interrupted) *last_char_interrupted = true;
        }
        if (request.program_output && program_speech_now() == ProgramSpeech::drop) {
            if (request.completion_callback) post_callback(request.completion_callback);
            task_done();
            return;
        }
        handle_purge_speak(speaker, request.text, request.completion_callback, request.program_output);
    }

    void handle_purge_speak(VoiceObject& speaker, const std::optional<SpeechPayload>& text,
                            const std::function<void()>& completion_callback, bool program = false) {
        try {
            // A pair is never "nothing to say", even with an empty text.
            const bool nothing = !text || (!text->is_pair && is_blank(text->text));
            if (nothing) {
                if (completion_callback) post_callback(completion_callback);
            } else {
                const int absmiddle = pitch_period_to_absmiddle(current_pitch(), kNeutralPitchPeriod);
                speaker.speak(build_markup(*text, absmiddle, PURGE_MARKUP_MARKERS), FLAGS_MARKUP);
                note_spoken(program);
                std::this_thread::sleep_for(10ms);
                if (completion_callback) post_callback(completion_callback);
            }
        } catch (...) {
            notify_error("ERROR: _handle_purge_speak failed: %s", what_of(std::current_exception()));
        }
        task_done();
    }

    // ---- SPEAK_BLOCKING

    // A program's line that the window's hold or the user's words cut is
    // not done: it is said again, whole, once the user is back or the words
    // are heard out (the caller puts it back first).
    LineEnd handle_blocking_speak(VoiceObject& speaker, const std::optional<SpeechPayload>& text,
                                  double pitch_period, const std::shared_ptr<Event>& completion_event,
                                  bool program = false) {
        set_in_blocking_speak(true);
        tts_interrupt_event.clear();  // only a stop given from now on cuts this utterance
        bool interrupted = false;  // by the stop signal, which is then cleared again
        bool held = false;
        try {
            // Dropped program speech is shown only.
            if (text && !is_blank(text->text) && !(program && program_speech_now() == ProgramSpeech::drop)) {
                const int absmiddle = pitch_period_to_absmiddle(current_pitch(), pitch_period);
                speaker.speak(build_markup(*text, absmiddle, BLOCKING_MARKUP_MARKERS), FLAGS_MARKUP);
                note_spoken(program);
                const auto startup_deadline = Clock::now() + 1s;
                bool started_speaking = false;
                int consecutive_idle_checks = 0;
                for (;;) {
                    // Cut by the stop signal, or by what must go before it.
                    interrupted = tts_interrupt_event.is_set();
                    const std::optional<LineEnd> gives_way =
                        interrupted || !program ? std::nullopt : program_line_gives_way();
                    held = gives_way == LineEnd::held;
                    if (interrupted || gives_way || (!program && stop_waiting())) {
                        try {
                            speaker.speak("", FLAGS_PURGE);
                        } catch (...) {
                        }
                        break;
                    }
                    int state = 0;
                    try {
                        state = speaker.running_state();
                    } catch (...) {
                        state = 0;
                    }
                    if (state == SRSE_IS_SPEAKING) {
                        started_speaking = true;
                        consecutive_idle_checks = 0;
                    } else if (started_speaking) {
                        if (++consecutive_idle_checks >= 2) break;
                    } else if (Clock::now() > startup_deadline) {
                        break;
                    }
                    // The 10 ms pause, cut short by a stop signal.
                    tts_interrupt_event.wait_for(10ms);
                }
            }
        } catch (...) {
            notify_error("ERROR: _handle_blocking_speak failed: %s", what_of(std::current_exception()));
        }
        set_in_blocking_speak(false);
        if (completion_event && !held) completion_event->set();
        if (interrupted) tts_interrupt_event.clear();
        task_done();
        return held ? LineEnd::held : LineEnd::done;
    }

    // ---- SPEAK_CHAR_ECHO

    void handle_char_echo_speak(VoiceObject& speaker, const std::string& text) {
        set_in_blocking_speak(true);
        tts_interrupt_event.clear();
        try {
            if (!text.empty() && !is_blank(text)) {
                speaker.speak(text, FLAGS_PLAIN);
                note_spoken(false);
                std::this_thread::sleep_for(20ms);
                for (;;) {
                    int state = 0;
                    try {
                        state = speaker.running_state();
                    } catch (...) {
                        break;
                    }
                    if (state != SRSE_IS_SPEAKING) break;
                    if (tts_interrupt_event.is_set()) {
                        try {
                            speaker.speak("", FLAGS_PURGE);
                        } catch (...) {
                        }
                        break;
                    }
                    tts_interrupt_event.wait_for(10ms);
                }
            }
        } catch (...) {
            notify_error("ERROR: _handle_char_echo_speak failed: %s", what_of(std::current_exception()));
        }
        set_in_blocking_speak(false);
        task_done();
    }

    // ---- SPEAK_PURGE_WITH_HANDLE

    void serve_purge_with_handle(VoiceObject& speaker, const SpeakPurgeWithHandle& request) {
        try {
            const int flags = request.text.is_pair && request.text.is_ssml ? FLAGS_MARKUP : FLAGS_PLAIN;
            const unsigned long stream_id = speaker.speak(request.text.text, flags);
            note_spoken(false);
            if (request.on_started_cb) {
                auto cb = request.on_started_cb;
                post_callback([cb, stream_id] { cb(stream_id); });
            }
            // Wait for the start, at most 0.25 s; not seeing it is no error.
            try {
                const auto begin = Clock::now();
                while (speaker.running_state() != SRSE_IS_SPEAKING && Clock::now() - begin <= 250ms)
                    std::this_thread::sleep_for(5ms);
            } catch (...) {
            }
            // Wait for the end in slices of 200 ms, no overall limit.
            try {
                constexpr int slice_ms = 200;
                for (;;) {
                    if (tts_interrupt_event.is_set()) {
                        try {
                            speaker.speak("", FLAGS_PURGE);
                        } catch (...) {
                        }
                        tts_interrupt_event.clear();
                        break;
                    }
                    bool finished_speaking = false;
                    try {
                        finished_speaking = speaker.wait_until_done(slice_ms);
                    } catch (...) {
                        try {
                            finished_speaking = speaker.running_state() != SRSE_IS_SPEAKING;
                        } catch (...) {
                            finished_speaking = true;
                        }
                    }
                    if (finished_speaking) break;
                }
            } catch (...) {
            }
            if (request.on_done_cb) post_callback(request.on_done_cb);
        } catch (...) {
            task_done();
            throw;
        }
        task_done();
    }

    // ---- APPLY_SETTINGS and TEST_VOICE

    void handle_apply_settings(VoiceObject& speaker, const VoiceSettings& settings_data) {
        try {
            if (!settings_data.voice_enabled.value_or(true)) {
                speaker.speak("", FLAGS_PURGE);
                speaker.set_volume(0);
            } else {
                speaker.set_volume(to_voice_int(settings_data.voice_volume.value_or(100)));
                speaker.set_rate(to_voice_int(settings_data.voice_rate.value_or(10) - 10));
                current_pitch_value = settings_data.voice_pitch.value_or(10);
                if (auto token = find_voice_token(speaker, settings_data.voice_name))
                    speaker.set_voice(std::move(token));
            }
        } catch (...) {
            notify_error("ERROR: Failed to apply voice settings: %s", what_of(std::current_exception()));
        }
        task_done();
    }

    void handle_test_voice(VoiceObject& speaker, const VoiceSettings& settings_data,
                           const std::optional<std::string>& text_to_speak) {
        std::optional<VoiceTokenPtr> old_voice;
        std::optional<int> old_rate;
        std::optional<int> old_volume;
        try {
            try {
                auto voice = speaker.voice();
                const int rate = speaker.rate();
                const int volume = speaker.volume();
                if (voice) old_voice = std::move(voice);
                old_rate = rate;
                old_volume = volume;
            } catch (...) {
            }
            speaker.set_volume(to_voice_int(settings_data.voice_volume.value_or(100)));
            speaker.set_rate(to_voice_int(settings_data.voice_rate.value_or(10) - 10));
            const double test_pitch = settings_data.voice_pitch.value_or(10);
            if (auto token = find_voice_token(speaker, settings_data.voice_name)) speaker.set_voice(std::move(token));
            const int pitch_val = pitch_period_to_absmiddle(test_pitch, kNeutralPitchPeriod);
            const std::string safe_xml = escape_markup_text(text_to_speak.value_or(""));
            speaker.speak(markup_envelope(pitch_val, safe_xml), FLAGS_MARKUP);
            try {
                const auto start_ts = Clock::now();
                while (speaker.running_state() != SRSE_IS_SPEAKING && Clock::now() - start_ts < 500ms)
                    std::this_thread::sleep_for(10ms);
            } catch (...) {
            }
            try {
                while (speaker.running_state() == SRSE_IS_SPEAKING) std::this_thread::sleep_for(10ms);
            } catch (...) {
            }
        } catch (...) {
            notify_error("ERROR: Failed to play test voice: %s", what_of(std::current_exception()));
        }
        // A failure here goes to the worker's own error path.
        if (old_voice) speaker.set_voice(*old_voice);
        if (old_rate) speaker.set_rate(*old_rate);
        if (old_volume) speaker.set_volume(*old_volume);
        task_done();
    }
};

SpeechWorker::SpeechWorker(std::shared_ptr<SpeechHost> host, PlatformFactory make_platform)
    : state_(std::make_shared<SpeechWorkerState>()) {
    state_->host = std::move(host);
    state_->make_platform = std::move(make_platform);
}

SpeechWorker::~SpeechWorker() {
    if (thread_.joinable()) {
        shutdown();
    } else {
        while (auto request = state_->tts_queue.try_get()) complete_unserved(*request);
    }
}

void SpeechWorker::start() {
    if (thread_.joinable() || state_->finished.is_set()) return;
    thread_ = std::thread([state = state_] { state->tts_worker_loop(); });
}

void SpeechWorker::shutdown() {
    state_->tts_thread_stop_event.set();
    state_->tts_queue.put(Interrupt{});
    while (auto request = state_->tts_queue.try_get()) complete_unserved(*request);
    if (thread_.joinable()) {
        // A worker still busy with a long utterance is left to finish on its
        // own; it holds its state, so nothing it uses goes away.
        if (state_->finished.wait_for(300ms)) thread_.join();
        else thread_.detach();
    }
}

SpeechQueue& SpeechWorker::tts_queue() { return state_->tts_queue; }
Event& SpeechWorker::tts_interrupt_event() { return state_->tts_interrupt_event; }
Event& SpeechWorker::tts_thread_stop_event() { return state_->tts_thread_stop_event; }

void SpeechWorker::tts_begin_critical() {
    std::lock_guard lock(state_->tts_lock);
    state_->tts_critical_section = true;
}

void SpeechWorker::tts_end_critical() {
    std::lock_guard lock(state_->tts_lock);
    state_->tts_critical_section = false;
}

bool SpeechWorker::tts_critical_section() const { return state_->tts_critical_section; }

bool SpeechWorker::is_in_blocking_speak() const {
    std::lock_guard lock(state_->tts_lock);
    return state_->is_in_blocking_speak;
}

VoiceList SpeechWorker::voice_list() const {
    std::lock_guard lock(state_->voices_mutex);
    return state_->voices;
}

std::optional<double> SpeechWorker::current_pitch_value() const { return state_->current_pitch(); }

int SpeechWorker::pitch_period_to_absmiddle(double pitch_period) const {
    return tolvan::pitch_period_to_absmiddle(state_->current_pitch(), pitch_period);
}

void SpeechWorker::attach_last_char_interrupted(std::shared_ptr<std::atomic<bool>> marker) {
    std::lock_guard lock(state_->marker_mutex);
    state_->last_char_interrupted = std::move(marker);
}

const MomentMark& SpeechWorker::user_spoke() const { return state_->user_spoke; }

long SpeechWorker::requests_taken() const { return state_->taken; }
long SpeechWorker::requests_done() const { return state_->done; }

std::string SpeechWorker::backend_name() const {
    std::lock_guard lock(state_->backend_mutex);
    return state_->backend;
}

}  // namespace tolvan
