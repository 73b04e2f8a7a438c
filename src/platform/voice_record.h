#pragma once
// Backends without sound. The recording backend logs every speak call and
// "speaks" for a simulated time; window tests assert on its log. The null
// backend has the same voices, records nothing and finishes every
// utterance at once.
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/voice.h"

namespace tolvan {

struct RecordedSpeak {
    std::string text;
    int flags = 0;
    int rate = 0;
    int volume = 0;
    std::string voice;         // token id of the voice at the time
    long long time_ms = 0;     // wall clock, milliseconds since 1970
    unsigned long stream = 0;
    bool cut = false;          // a purge that ended an utterance still being spoken
};

// Thread-safe; shared by the platform and every voice object it made.
class RecordingLog {
public:
    explicit RecordingLog(std::string file = {});
    ~RecordingLog();
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    void add(const RecordedSpeak& call);
    std::vector<RecordedSpeak> calls() const;
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<RecordedSpeak> calls_;
    std::FILE* file_ = nullptr;
};

// One JSON object per line:
// {"time_ms":..,"stream":..,"text":"..","flags":..,"rate":..,"volume":..,"voice":"..","cut":false}.
std::string recorded_speak_json(const RecordedSpeak& call);

struct RecordingOptions {
    std::string file;                 // empty: kept in memory only
    double ms_per_char = 1.0;         // simulated speaking time per spoken character
    double min_ms = 20.0;             // and at least this long for a non-empty text
    std::vector<VoiceTokenPtr> tokens;                                // empty: default_recording_tokens()
    std::map<std::string, std::vector<VoiceTokenPtr>> categories;    // token categories that exist
};

// Czech, English, Slovak and Spanish voices with ids "record:cs", ...; English first.
std::vector<VoiceTokenPtr> default_recording_tokens();

class RecordingSpeechPlatform : public SpeechPlatform {
public:
    explicit RecordingSpeechPlatform(RecordingOptions options = {});
    std::unique_ptr<VoiceObject> create_voice() override;
    std::vector<VoiceTokenPtr> enumerate_category(const std::string& category_id) override;
    std::string backend_name() const override { return "record"; }
    std::shared_ptr<RecordingLog> log() const { return log_; }

private:
    RecordingOptions options_;
    std::shared_ptr<RecordingLog> log_;
};

}  // namespace tolvan
