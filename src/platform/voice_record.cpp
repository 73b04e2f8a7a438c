/*
 * Simulates speech without sound and picks the speech backend by name. A speak call is added to
 * the shared log, if there is one, and its text length is turned into a duration that moves the
 * voice's end time; the state and wait calls only compare the clock with that time, so no thread
 * or timer runs. The platform gives each voice its own copy of the options but the same log, so
 * the calls of several voices land in one list. The log locks itself, whereas a voice's own fields
 * have no lock.
 */
#include "platform/voice_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "language/lang.h"
#include "language/message_format.h"
#include "platform/voice_espeak.h"
#include "platform/voice_ranges.h"
#include "platform/voice_simple_token.h"

namespace tolvan {
namespace {

using Clock = std::chrono::steady_clock;

template <class T>
std::string number(T v) {
    // Used for integers here; a 64-bit one takes at most 20 characters with its sign, so the
    // buffer cannot run out.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

void json_string(std::string& out, const std::string& s) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    // The bytes must be unsigned: with a signed char, UTF-8 bytes would be negative, pass the test
    // for control characters below and index HEX out of range.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Characters that would be heard: markup tags left out, UTF-8 sequences
// counted once.
std::size_t spoken_length(const std::string& text, bool xml) {
    // With xml set, "<b>Áno</b>" counts 3, as the second byte of "Á" is a continuation byte;
    // without it the same text counts 10. A "<" that is never closed hides the rest of the text,
    // and an entity such as "&amp;" counts as its 5 characters.
    std::size_t n = 0;
    bool in_tag = false;
    for (unsigned char c : text) {
        if (xml && c == '<') in_tag = true;
        else if (xml && c == '>' && in_tag) in_tag = false;
        else if (!in_tag && (c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Wall time serves the log only; durations use the steady Clock, which does not jump when the
// system time is set.
long long wall_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

VoiceTokenPtr make_token(const char* id, const char* name, const char* language) {
    return std::make_shared<SimpleVoiceToken>(id, name,
                                              std::map<std::string, std::string, std::less<>>{
                                                  {"Name", name}, {"Language", language}});
}

// Without a log it records nothing; without tokens it has no voice.
class RecordingVoice : public VoiceObject {
public:
    RecordingVoice(const RecordingOptions& options, std::shared_ptr<RecordingLog> log)
        : options_(options), log_(std::move(log)), voice_(options.tokens.empty() ? nullptr : options.tokens.front()) {}

    unsigned long speak(const std::string& text, int flags) override {
        // Numbered from 1 for each voice, so two voices sharing a log can both record stream 1.
        const unsigned long stream = ++stream_;
        const auto now = Clock::now();
        // Must be worked out before the purge below resets end_.
        const bool cut = (flags & SPF_PURGEBEFORESPEAK) && end_ > now;
        if (log_)
            log_->add({text, flags, rate_, volume_, voice_ ? voice_->id() : std::string(), wall_ms(), stream, cut});
        // A purge drops the remaining time and the pending "speaking" report, so a purge with
        // empty text leaves the voice done at once.
        if (flags & SPF_PURGEBEFORESPEAK) {
            end_ = now;
            unreported_ = false;
        }
        const std::size_t length = spoken_length(text, (flags & SPF_IS_XML) != 0);
        if (length > 0) {  // markup without text says nothing
            // With the default options 5 characters take the minimum of 20 ms and 300 characters
            // take 300 ms.
            const double ms = std::max(options_.min_ms, options_.ms_per_char * static_cast<double>(length));
            // Without a purge the utterance queues behind the current one: with 100 ms left, a 300
            // ms text ends 400 ms from now.
            const auto start = end_ > now ? end_ : now;
            end_ = start + std::chrono::microseconds(static_cast<long long>(ms * 1000.0));
            unreported_ = true;
        }
        // A synchronous call waits for everything queued before it as well, since end_ covers the
        // whole queue.
        if (!(flags & SPF_ASYNC)) std::this_thread::sleep_until(end_);
        return stream;
    }

    int running_state() override {
        // A new utterance is seen speaking at least once, however slow the reader.
        const bool speaking = Clock::now() < end_ || unreported_;
        // Reading the state uses up the report: on a voice with zero durations the first call
        // after speak says speaking and the second says done.
        unreported_ = false;
        return speaking ? SRSE_IS_SPEAKING : SRSE_DONE;
    }

    // Sleeps to the end of speech or to the deadline, whichever comes first; with ms 0 it just
    // tells whether speech is over. It leaves unreported_ alone.
    bool wait_until_done(int ms) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        if (end_ <= deadline) {
            std::this_thread::sleep_until(end_);
            return true;
        }
        std::this_thread::sleep_until(deadline);
        return false;
    }

    int rate() override { return rate_; }
    // The check throws before the assignment, so a refused value leaves the old rate in place.
    void set_rate(int rate) override { rate_ = checked_voice_rate(rate); }
    int volume() override { return volume_; }
    void set_volume(int volume) override { volume_ = checked_voice_volume(volume); }
    VoiceTokenPtr voice() override { return voice_; }
    void set_voice(VoiceTokenPtr token) override {
        if (!token) throw SpeechError(_("No voice was given."));
        voice_ = std::move(token);
    }
    std::vector<VoiceTokenPtr> get_voices() override { return options_.tokens; }

private:
    RecordingOptions options_;
    std::shared_ptr<RecordingLog> log_;
    VoiceTokenPtr voice_;
    int rate_ = 0;
    int volume_ = 100;
    unsigned long stream_ = 0;
    // The clock's epoch, which counts as past, so a voice that has not spoken is not speaking.
    Clock::time_point end_{};
    bool unreported_ = false;
};

// The recording voice that takes no time and records nothing: a new
// utterance is seen speaking once, so waiting handlers finish at once
// instead of waiting out their start-up limit.
class NullPlatform : public SpeechPlatform {
public:
    explicit NullPlatform(std::vector<VoiceTokenPtr> tokens) {
        // Both must be zero: the larger of the two times is taken, so the default minimum would
        // still cost 20 ms per utterance.
        options_.ms_per_char = 0;
        options_.min_ms = 0;
        options_.tokens = std::move(tokens);
    }
    std::unique_ptr<VoiceObject> create_voice() override { return std::make_unique<RecordingVoice>(options_, nullptr); }
    std::vector<VoiceTokenPtr> enumerate_category(const std::string& category_id) override {
        throw SpeechError(format_message(_("The voice category %s does not exist."), std::vector<MessageArg>{category_id}));
    }
    std::string backend_name() const override { return "null"; }

private:
    RecordingOptions options_;
};

}  // namespace

RecordingLog::RecordingLog(std::string file) {
    if (!file.empty()) {
        // Append mode keeps the lines of earlier runs, and binary mode keeps "\n" as it is.
        file_ = std::fopen(file.c_str(), "ab");
        if (!file_) throw SpeechError(format_message(_("The speech log %s cannot be opened."), std::vector<MessageArg>{file}));
    }
}

// Runs when the last owner lets go; voices share ownership, so the file stays open while one of
// them outlives the platform.
RecordingLog::~RecordingLog() {
    if (file_) std::fclose(file_);
}

void RecordingLog::add(const RecordedSpeak& call) {
    // One lock covers list and file, so both hold the calls in the same order.
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    if (file_) {
        const std::string line = recorded_speak_json(call) + "\n";
        std::fwrite(line.data(), 1, line.size(), file_);
        // Hands each line to the system at once, so a reader sees it while the program still runs.
        std::fflush(file_);
    }
}

std::vector<RecordedSpeak> RecordingLog::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t RecordingLog::size() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

// Empties the list in memory only; lines already written stay in the file.
void RecordingLog::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::string recorded_speak_json(const RecordedSpeak& call) {
    std::string out = "{\"time_ms\":" + number(call.time_ms) + ",\"stream\":" + number(call.stream) + ",\"text\":";
    json_string(out, call.text);
    out += ",\"flags\":" + number(call.flags) + ",\"rate\":" + number(call.rate) + ",\"volume\":" + number(call.volume) +
           ",\"voice\":";
    json_string(out, call.voice);
    out += call.cut ? ",\"cut\":true}" : ",\"cut\":false}";
    return out;
}

// The language ids are hexadecimal without a prefix, the form windows_language_attribute produces.
// The first token is the one a new RecordingVoice starts with.
std::vector<VoiceTokenPtr> default_recording_tokens() {
    return {make_token("record:en", "Recorded English", "409"), make_token("record:cs", "Recorded Czech", "405"),
            make_token("record:sk", "Recorded Slovak", "41B"), make_token("record:es", "Recorded Spanish", "40A")};
}

// The log reads options_.file, not the moved-from parameter, so options_ must stay declared before
// log_.
RecordingSpeechPlatform::RecordingSpeechPlatform(RecordingOptions options)
    : options_(std::move(options)), log_(std::make_shared<RecordingLog>(options_.file)) {
    if (options_.tokens.empty()) options_.tokens = default_recording_tokens();
}

std::unique_ptr<VoiceObject> RecordingSpeechPlatform::create_voice() {
    return std::make_unique<RecordingVoice>(options_, log_);
}

std::vector<VoiceTokenPtr> RecordingSpeechPlatform::enumerate_category(const std::string& category_id) {
    const auto it = options_.categories.find(category_id);
    // A category listed with no voices returns an empty list; only an unlisted one throws.
    if (it == options_.categories.end())
        throw SpeechError(format_message(_("The voice category %s does not exist."), std::vector<MessageArg>{category_id}));
    return it->second;
}

// Unlike the "null" name below, this platform has no tokens, so its voices start with a null
// voice() and an empty get_voices().
std::unique_ptr<SpeechPlatform> make_null_speech_platform() {
    return std::make_unique<NullPlatform>(std::vector<VoiceTokenPtr>{});
}

std::unique_ptr<SpeechPlatform> make_speech_platform(std::string_view backend) {
    if (backend.empty() || backend == "espeak") return make_espeak_speech_platform(make_audio_device_sink());
    // The recording backend's voices, so that a silent start says and
    // offers what a recorded one does.
    if (backend == "null") return std::make_unique<NullPlatform>(default_recording_tokens());
    // The rest after the 7 characters of the prefix is the log file; "record:" alone records in
    // memory only.
    if (backend.substr(0, 7) == "record:") {
        RecordingOptions options;
        options.file = std::string(backend.substr(7));
        if (const char* v = std::getenv("TOLVAN_SPEECH_RECORD_MS_PER_CHAR")) {
            double ms = 0;
            const std::string_view s(v);
            const auto res = std::from_chars(s.data(), s.data() + s.size(), ms);
            // Text that is no number, or a negative one, leaves the default of 1 ms per character.
            // Only the start has to be a number: "2.5x" gives 2.5.
            if (res.ec == std::errc() && ms >= 0) options.ms_per_char = ms;
        }
        return std::make_unique<RecordingSpeechPlatform>(std::move(options));
    }
    throw SpeechError(format_message(_("Unknown speech output: %s"), std::vector<MessageArg>{std::string(backend)}));
}

// An unset variable and an empty one both select espeak.
std::unique_ptr<SpeechPlatform> make_speech_platform_from_env() {
    const char* v = std::getenv("TOLVAN_SPEECH");
    return make_speech_platform(v ? std::string_view(v) : std::string_view());
}

// Three times faster for each 10 steps, then limited: 0 gives 175 and 5 gives 303, while 10 would
// give 525 and is cut to 450, and -10 would give 58 and is raised to 80.
int rate_to_wpm(int rate) {
    const double wpm = std::nearbyint(175.0 * std::pow(3.0, rate / 10.0));
    return static_cast<int>(std::clamp(wpm, 80.0, 450.0));
}

}  // namespace tolvan
