#pragma once
// The speech platform: a voice object that speaks asynchronously and reports
// its state, the voice tokens that name installed voices, and the platform
// that makes voice objects and lists token categories. Backends: espeak-ng
// (the default), a recording backend for tests and a null backend; chosen at
// start by the environment variable TOLVAN_SPEECH ("espeak", "record:<file>",
// "null"). The recording backend speaks for TOLVAN_SPEECH_RECORD_MS_PER_CHAR
// milliseconds per character (default 1, at least 20 ms per utterance); the
// null backend offers the recording backend's voices but records nothing
// and takes no time.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// Every platform call may fail with this.
class SpeechError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Speak flags.
inline constexpr int SPF_ASYNC = 1;
inline constexpr int SPF_PURGEBEFORESPEAK = 2;
inline constexpr int SPF_IS_XML = 8;
inline constexpr int SPF_IS_NOT_XML = 16;

// Running states.
inline constexpr int SRSE_DONE = 1;
inline constexpr int SRSE_IS_SPEAKING = 2;

class VoiceToken {
public:
    virtual ~VoiceToken() = default;
    // Unique name of the voice; the stored form of a voice choice.
    virtual std::string id() const = 0;
    // Display name.
    virtual std::string get_description() const = 0;
    // "Language" (hexadecimal language ids separated by ";") or "Name";
    // nullopt when the token has no such attribute.
    virtual std::optional<std::string> get_attribute(std::string_view name) const = 0;
};

using VoiceTokenPtr = std::shared_ptr<const VoiceToken>;

// Used by one thread only (the speech worker, or the settings load with its
// own object).
class VoiceObject {
public:
    virtual ~VoiceObject() = default;
    // Hands a text to the voice; returns the stream number of the utterance.
    // With SPF_ASYNC it returns at once; SPF_PURGEBEFORESPEAK drops what the
    // voice is saying; an empty text with SPF_PURGEBEFORESPEAK only stops it.
    virtual unsigned long speak(const std::string& text, int flags) = 0;
    // SRSE_IS_SPEAKING while speaking.
    virtual int running_state() = 0;
    // True when the voice finished within `ms` milliseconds.
    virtual bool wait_until_done(int ms) = 0;
    virtual int rate() = 0;            // -10..10
    virtual void set_rate(int rate) = 0;
    virtual int volume() = 0;          // 0..100
    virtual void set_volume(int volume) = 0;
    virtual VoiceTokenPtr voice() = 0;
    virtual void set_voice(VoiceTokenPtr token) = 0;
    virtual std::vector<VoiceTokenPtr> get_voices() = 0;
};

class SpeechPlatform {
public:
    virtual ~SpeechPlatform() = default;
    // A new voice object with the default voice, rate 0 and volume 100.
    virtual std::unique_ptr<VoiceObject> create_voice() = 0;
    // The tokens of an existing token category; throws SpeechError when the
    // category does not exist.
    virtual std::vector<VoiceTokenPtr> enumerate_category(const std::string& category_id) = 0;
    // Short name of the backend, for messages.
    virtual std::string backend_name() const = 0;
};

// The backend named by `backend` ("espeak", "record:<file>", "null"; empty
// means espeak). Throws SpeechError for an unknown name or a backend that
// cannot start.
std::unique_ptr<SpeechPlatform> make_speech_platform(std::string_view backend);
// The backend named by TOLVAN_SPEECH.
std::unique_ptr<SpeechPlatform> make_speech_platform_from_env();
// Always works: no voices, and utterances that finish at once. The worker's
// stand-in when no backend starts.
std::unique_ptr<SpeechPlatform> make_null_speech_platform();

// Rate -10..10 to espeak-ng words per minute: clamp(round(175 * 3^(R/10)), 80, 450).
int rate_to_wpm(int rate);

}  // namespace tolvan
