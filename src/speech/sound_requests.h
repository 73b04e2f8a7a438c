#pragma once
// Requests for the sound manager. Any thread may put them on the sound queue
// (tolvan::BlockingQueue<SoundRequest>); the manager serves them one at a time
// and sets the completion event, when there is one, however the request ends.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/event.h"

namespace tolvan {

// A tone: frequencies in Hz (only those above 0 sound; none above 0 is a
// silence), its length in milliseconds and the number of its tone sample.
struct ToneParams {
    std::vector<double> frequencies;
    double length_ms = 0.0;
    std::int64_t shape = 0;
};

// SOUND: a tone or a silence.
struct SoundCmd {
    static constexpr const char* kind = "SOUND";
    ToneParams params;
    std::shared_ptr<Event> done;
};

// SOUND_THEN_TTS: a tone, then `text` (plain text, already translated) is
// spoken with purge speech. An empty text speaks nothing.
struct SoundThenTtsCmd {
    static constexpr const char* kind = "SOUND_THEN_TTS";
    ToneParams params;
    std::string text;
    std::shared_ptr<Event> done;
};

// BEEP: beep.wav once.
struct BeepCmd {
    static constexpr const char* kind = "BEEP";
    std::shared_ptr<Event> done;
    // Set once the beep's cut of the speech is on the speech queue: words
    // put after that follow the beep instead of being cut by it.
    std::shared_ptr<Event> speech_cut = nullptr;
};

// CLICK: click<number>.wav once. With a pitch period (the pair form used by
// BASIC programs and speech control sequences) the click is sped up or
// slowed down by pitch_period / 56 and does not cut speech; without one (a
// click of the window) it cuts speech first.
struct ClickCmd {
    static constexpr const char* kind = "CLICK";
    std::int64_t click_number = 0;
    std::optional<std::int64_t> pitch_period;
    std::shared_ptr<Event> done;
    // Set once the click's cut of the speech is on the speech queue (or at
    // once for a click that cuts nothing): speech put after that is safe.
    std::shared_ptr<Event> speech_cut;
};

// PLAY_ECHO: the echo sound "eletter", "ecapital", "enumber" or "esign".
struct PlayEchoCmd {
    static constexpr const char* kind = "PLAY_ECHO";
    std::string name;
    std::shared_ptr<Event> done;
};

// A command word the manager does not know: it plays nothing and only sets
// the event.
struct UnknownSoundCmd {
    std::string command;
    std::shared_ptr<Event> done;
};

// Ends the manager's loop (put only at shutdown).
struct StopSoundManager {};

using SoundRequest =
    std::variant<SoundCmd, SoundThenTtsCmd, BeepCmd, ClickCmd, PlayEchoCmd, UnknownSoundCmd, StopSoundManager>;

// Convenience makers for the common requests.
inline SoundRequest make_sound(std::vector<double> frequencies, double length_ms, std::int64_t shape,
                               std::shared_ptr<Event> done = nullptr) {
    return SoundCmd{ToneParams{std::move(frequencies), length_ms, shape}, std::move(done)};
}

inline SoundRequest make_click(std::int64_t number, std::shared_ptr<Event> done = nullptr) {
    return ClickCmd{number, std::nullopt, std::move(done), nullptr};
}

inline SoundRequest make_click(std::int64_t number, std::int64_t pitch_period, std::shared_ptr<Event> done) {
    return ClickCmd{number, pitch_period, std::move(done), nullptr};
}

// The invalid-key tone of a refused key or command: 290 Hz for 100 ms in
// tone sample 5.
inline SoundRequest make_invalid_key_tone() { return make_sound({290.0}, 100.0, 5); }

}  // namespace tolvan
