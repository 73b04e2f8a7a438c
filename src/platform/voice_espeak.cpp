/*
 * Speaks text through espeak-ng on one background thread and hands the PCM to a replaceable sink.
 * A voice object turns text, flags and its current settings into a job; the engine queues it, and
 * the thread sets the parameters and runs the synthesis, whose callback writes each piece to the
 * sink. Stopping works by a generation number: a purge raises it, and jobs or pieces carrying an
 * older number are discarded. Two mutexes divide the shared state, one for the queue and one for
 * the sink and the purge. The engine must have started before a voice is made, because voices take
 * their default token from it.
 */
#include "platform/voice_espeak.h"

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "language/lang.h"
#include "language/message_format.h"
#include "platform/audio_device.h"
#include "platform/speech_controls.h"
#include "platform/ssml_translate.h"
#include "platform/voice_language_ids.h"
#include "platform/voice_ranges.h"
#include "platform/voice_simple_token.h"

namespace tolvan {
namespace {

constexpr const char* TOKEN_PREFIX = "espeak-ng:";
// Synthesis hands over its PCM in pieces of this many milliseconds; short
// pieces let the first sound out early.
constexpr int BUFFER_MS = 20;

// A snapshot of everything one utterance needs, so that later changes to the voice's rate, volume
// or token leave queued speech as it was.
struct Job {
    std::string text;
    bool ssml = false;
    std::string voice;  // espeak identifier
    int wpm = 175;
    int volume = 100;
    int pitch = 50;
    // The engine's purge count when the job was queued; a job whose number no longer matches is
    // not spoken.
    std::uint64_t generation = 0;
};

class EspeakEngine {
public:
    // Throws SpeechError when espeak-ng cannot start (checked again on every call).
    static EspeakEngine& instance() {
        // Serialises the first start, so two threads cannot both initialise the process-wide
        // library. The pointer is set only after a successful start, so a failed start is tried
        // again on the next call.
        static std::mutex init_mutex;
        static EspeakEngine* engine = nullptr;
        std::lock_guard lock(init_mutex);
        if (!engine) {
            auto* made = new EspeakEngine();
            if (!made->start()) {
                delete made;
                throw SpeechError(_("The speech engine espeak-ng found no usable voice data."));
            }
            engine = made;  // lives for the rest of the process
        }
        return *engine;
    }

    const std::vector<VoiceTokenPtr>& tokens() const { return tokens_; }
    // Prefers the token for "gmw/en" and otherwise takes the first one listed. A started engine
    // has at least one token, so its voices never begin with null.
    VoiceTokenPtr default_token() const {
        for (const auto& t : tokens_)
            if (t->id() == std::string(TOKEN_PREFIX) + "gmw/en") return t;
        return tokens_.empty() ? nullptr : tokens_.front();
    }

    // Replaces the sink for every voice of the engine; the lock keeps the change from falling in
    // the middle of a callback's write.
    void set_sink(std::shared_ptr<SpeechPcmSink> sink) {
        std::lock_guard lock(sink_mutex_);
        sink_ = std::move(sink);
    }

    void submit(Job job) {
        {
            std::lock_guard lock(mutex_);
            // Stamped under the queue lock with the current count: after a purge moves it from 4
            // to 5, a job stamped 4 is skipped and a new one stamped 5 is spoken.
            job.generation = generation_.load();
            jobs_.push_back(std::move(job));
        }
        cv_.notify_all();
    }

    // Cuts off the synthesis in progress (its callback refuses the next
    // piece), drops waiting jobs and everything not yet heard.
    void purge() {
        {
            // Raising the number and clearing the sink happen under the lock the callback also
            // takes. A piece is therefore either written before the clear and dropped by it, or
            // sees the new number and is refused; none can slip in after the clear.
            std::lock_guard lock(sink_mutex_);
            ++generation_;
            if (sink_) sink_->clear();
        }
        std::lock_guard lock(mutex_);
        jobs_.clear();
    }

    // Covers the whole way of an utterance: waiting, being synthesised, then still sounding. The
    // queue is asked first because a finished synthesis has already written its PCM, so the sink
    // takes over without a gap.
    bool busy() {
        {
            std::lock_guard lock(mutex_);
            if (!jobs_.empty() || synthesizing_) return true;
        }
        std::lock_guard lock(sink_mutex_);
        return sink_ && sink_->active();
    }

private:
    bool start() {
        // The synchronous mode makes espeak_Synth return only when the text is done, with the
        // callback run on the calling thread. The DONT_EXIT flag makes missing voice data an error
        // return instead of ending the process.
        sample_rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, BUFFER_MS, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (sample_rate_ <= 0) return false;
        espeak_SetSynthCallback(&EspeakEngine::synth_callback);
        // Markup never reaches an outside program: every URI is refused.
        espeak_SetUriCallback([](int, const char*, const char*) { return 1; });
        const espeak_VOICE** voices = espeak_ListVoices(nullptr);
        for (int i = 0; voices && voices[i]; ++i) {
            const espeak_VOICE* v = voices[i];
            if (!v->identifier || !v->name) continue;
            std::vector<std::string> languages;
            // The list packs entries as a priority byte and a zero-terminated tag, and a zero
            // priority byte ends it: 5 "en-gb" 0, 5 "en" 0, 0 yields "en-gb" and "en".
            for (const char* p = v->languages; p && *p;) {
                const char* tag = p + 1;  // after the priority byte
                languages.emplace_back(tag);
                p = tag + std::strlen(tag) + 1;
            }
            std::map<std::string, std::string, std::less<>> attributes{
                {"Name", v->name}, {"Language", windows_language_attribute(languages)}};
            tokens_.push_back(std::make_shared<SimpleVoiceToken>(std::string(TOKEN_PREFIX) + v->identifier, v->name,
                                                                 std::move(attributes)));
        }
        if (tokens_.empty()) return false;
        // The callback gets no object pointer, so it finds the engine here; this must be set
        // before the thread can start a synthesis.
        current_ = this;
        // Started last, after every failure return, so an engine that instance() deletes has no
        // thread using it. Detaching fits because a started engine is never destroyed.
        std::thread([this] { run(); }).detach();
        return true;
    }

    static int synth_callback(short* wav, int numsamples, espeak_EVENT*) {
        EspeakEngine* self = current_;
        std::lock_guard lock(self->sink_mutex_);
        if (self->job_generation_ != self->generation_.load()) return 1;  // purged: stop now
        // The library also calls back without samples, for example at the end of an utterance;
        // such calls write nothing but let synthesis go on.
        if (wav && numsamples > 0 && self->sink_)
            self->sink_->write(reinterpret_cast<const std::int16_t*>(wav), static_cast<std::size_t>(numsamples),
                               self->sample_rate_);
        return 0;
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
                // Set under the same lock as the pop, so busy() never finds the queue empty while
                // the job it held goes unnoticed.
                synthesizing_ = true;
            }
            // Written before the synthesis starts, since the callback compares this number with
            // the current one for every piece.
            job_generation_ = job.generation;
            if (job.generation == generation_.load()) {
                // The voice is loaded only when it changes. If loading fails, loaded_voice_ keeps
                // its old value, so the text is spoken with the voice already set and the next job
                // tries again.
                if (job.voice != loaded_voice_ && espeak_SetVoiceByName(job.voice.c_str()) == EE_OK)
                    loaded_voice_ = job.voice;
                espeak_SetParameter(espeakRATE, job.wpm, 0);
                espeak_SetParameter(espeakVOLUME, job.volume, 0);
                espeak_SetParameter(espeakPITCH, job.pitch, 0);
                unsigned int flags = espeakCHARS_UTF8 | (job.ssml ? espeakSSML : 0);
                // The size counts the terminating zero, hence the + 1.
                espeak_Synth(job.text.c_str(), job.text.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
            }
            std::lock_guard lock(mutex_);
            synthesizing_ = false;
        }
    }

    static inline EspeakEngine* current_ = nullptr;
    int sample_rate_ = 0;
    std::vector<VoiceTokenPtr> tokens_;
    std::string loaded_voice_;  // engine thread only

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Job> jobs_;
    bool synthesizing_ = false;

    std::mutex sink_mutex_;
    std::shared_ptr<SpeechPcmSink> sink_;
    std::atomic<std::uint64_t> generation_{0};
    std::uint64_t job_generation_ = 0;  // written by the engine thread between syntheses
};

// Decides by the first character that is no blank: "  <speak>" counts as markup, "a < b" does not,
// and blank text is plain.
bool looks_like_markup(const std::string& text) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        return c == '<';
    }
    return false;
}

// One character, as UTF-8.
bool is_single_character(const std::string& text) {
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the sequence length: "é" is C3 A9, C3 shifted right by 5 is 6, so 2
    // matches the size. An invalid lead byte gives 0, which no non-empty text matches.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    return length == text.size();
}

std::string escape_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

class EspeakVoice : public VoiceObject {
public:
    explicit EspeakVoice(EspeakEngine& engine) : engine_(engine), voice_(engine.default_token()) {}

    // Purges first, so that a text given with the purge flag replaces what is being said and an
    // empty one just stops it. The stream number rises even when nothing is left to speak.
    unsigned long speak(const std::string& raw_text, int flags) override {
        if (flags & SPF_PURGEBEFORESPEAK) engine_.purge();
        const unsigned long stream = ++stream_;
        const std::string text = without_speech_controls(raw_text);
        if (text.empty()) return stream;
        Job job;
        // An explicit SPF_IS_XML wins over SPF_IS_NOT_XML; the text itself is examined only when
        // neither flag is given.
        const bool xml = (flags & SPF_IS_XML) || (!(flags & SPF_IS_NOT_XML) && looks_like_markup(text));
        if (xml) {
            auto translated = translate_markup_to_ssml(text);
            job.text = std::move(translated.ssml);
            job.ssml = true;
            // Markup without an absmiddle counts as 0, which maps to pitch 50, the same as plain
            // text; an absmiddle of 5 gives 70.
            job.pitch = absmiddle_to_espeak_pitch(translated.absmiddle.value_or(0));
        } else if (is_single_character(text)) {
            // A lone character is read by its name; as plain text espeak-ng
            // would say nothing for most punctuation.
            job.text = "<speak><say-as interpret-as=\"tts:char\">" + escape_text(text) + "</say-as></speak>";
            job.ssml = true;
        } else {
            job.text = text;
        }
        // The prefix can be cut without a test because voice_ always holds one of the engine's own
        // tokens, whose ids are built with it.
        job.voice = voice_->id().substr(std::strlen(TOKEN_PREFIX));
        job.wpm = rate_to_wpm(rate_);
        job.volume = volume_;
        engine_.submit(std::move(job));
        // Without SPF_ASYNC the call blocks until the engine is idle, so it also waits for jobs
        // queued earlier.
        if (!(flags & SPF_ASYNC))
            while (!wait_until_done(200)) {
            }
        return stream;
    }

    int running_state() override { return engine_.busy() ? SRSE_IS_SPEAKING : SRSE_DONE; }

    // Polls every 2 ms and tests for idle before the deadline, so a wait of 0 ms still reports a
    // finished voice. Idle means the shared engine, including speech from its other voices.
    bool wait_until_done(int ms) override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (!engine_.busy()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    int rate() override { return rate_; }
    void set_rate(int rate) override { rate_ = checked_voice_rate(rate); }
    int volume() override { return volume_; }
    void set_volume(int volume) override { volume_ = checked_voice_volume(volume); }
    VoiceTokenPtr voice() override { return voice_; }
    void set_voice(VoiceTokenPtr token) override {
        if (!token) throw SpeechError(_("No voice was given."));
        const std::string id = token->id();
        // The given token serves only for its id; the engine's own token is stored. An unknown id
        // throws and leaves the current voice in place.
        for (const auto& t : engine_.tokens())
            if (t->id() == id) {
                voice_ = t;
                return;
            }
        throw SpeechError(format_message(_("The voice %s is not installed."), std::vector<MessageArg>{id}));
    }
    std::vector<VoiceTokenPtr> get_voices() override { return engine_.tokens(); }

private:
    EspeakEngine& engine_;
    VoiceTokenPtr voice_;
    int rate_ = 0;
    int volume_ = 100;
    unsigned long stream_ = 0;
};

class EspeakPlatform : public SpeechPlatform {
public:
    explicit EspeakPlatform(EspeakEngine& engine) : engine_(engine) {}
    std::unique_ptr<VoiceObject> create_voice() override { return std::make_unique<EspeakVoice>(engine_); }
    // This backend has no token categories, so every id is refused with the error the interface
    // names for a missing one.
    std::vector<VoiceTokenPtr> enumerate_category(const std::string& category_id) override {
        throw SpeechError(format_message(_("The voice category %s does not exist."), std::vector<MessageArg>{category_id}));
    }
    std::string backend_name() const override { return "espeak-ng"; }

private:
    EspeakEngine& engine_;
};

// Forwards to the program's shared audio functions and holds no state, so all instances act on the
// same device.
class AudioDeviceSink : public SpeechPcmSink {
public:
    bool open() override { return audio::open(); }
    void write(const std::int16_t* mono, std::size_t frames, int sample_rate) override {
        audio::speech_write(mono, frames, sample_rate);
    }
    void clear() override { audio::speech_clear(); }
    bool active() override { return audio::speech_active(); }
};

}  // namespace

std::shared_ptr<SpeechPcmSink> make_audio_device_sink() { return std::make_shared<AudioDeviceSink>(); }

std::unique_ptr<SpeechPlatform> make_espeak_speech_platform(std::shared_ptr<SpeechPcmSink> sink) {
    // The sink is opened before the engine is touched, so a missing sound device does not start
    // espeak-ng or replace the sink in use.
    if (!sink || !sink->open()) throw SpeechError(_("No sound device could be opened."));
    EspeakEngine& engine = EspeakEngine::instance();
    engine.set_sink(std::move(sink));
    return std::make_unique<EspeakPlatform>(engine);
}

}  // namespace tolvan
