#include "platform/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace tolvan::audio {
namespace {

// The sound samples are written at this rate, so the mixer loads them
// without conversion and a tone sample sounds at its recorded pitch.
constexpr int kWantedRate = 44100;
constexpr int kWantedChannels = 2;
// About 12 ms per callback: short enough that speech and a cut sound prompt.
constexpr int kChunkFrames = 512;

std::mutex device_mutex;  // open/close
bool device_open = false;
bool sdl_audio_started = false;
bool forced_dummy = false;
std::atomic<int> device_rate{kWantedRate};
std::atomic<int> device_channels{kWantedChannels};
std::atomic<bool> device_ready{false};
std::atomic<bool> stand_in{false};

// Speech state, shared between writers and the audio callback.
struct SpeechBuffer {
    std::mutex mutex;
    std::deque<std::int16_t> frames;  // mono, at the device rate
    // Linear resampler state carried from one write to the next.
    int input_rate = 0;
    bool has_prev = false;
    float prev = 0.0f;
    double phase = 0.0;
    bool first_pending = false;
    std::shared_ptr<std::function<void()>> hook;
};

// Never destroyed: the speech engine's thread lives to the end of the
// process and may still write here while static destructors run.
SpeechBuffer& speech() {
    static SpeechBuffer* buffer = new SpeechBuffer;
    return *buffer;
}

void reset_resampler(SpeechBuffer& s) {
    s.input_rate = 0;
    s.has_prev = false;
    s.prev = 0.0f;
    s.phase = 0.0;
}

void post_mix(void*, Uint8* stream, int len) {
    SpeechBuffer& s = speech();
    const int channels = std::max(1, device_channels.load());
    const std::size_t frame_count = static_cast<std::size_t>(len) / (sizeof(std::int16_t) * channels);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::shared_ptr<std::function<void()>> hook_to_call;
    {
        std::lock_guard lock(s.mutex);
        const std::size_t n = std::min(frame_count, s.frames.size());
        for (std::size_t i = 0; i < n; ++i) {
            const int v = s.frames[i];
            for (int c = 0; c < channels; ++c) {
                std::int16_t& o = out[i * channels + c];
                o = static_cast<std::int16_t>(std::clamp(static_cast<int>(o) + v, -32768, 32767));
            }
        }
        s.frames.erase(s.frames.begin(), s.frames.begin() + static_cast<std::ptrdiff_t>(n));
        if (n > 0 && s.first_pending) {
            s.first_pending = false;
            hook_to_call = s.hook;
        }
    }
    if (hook_to_call && *hook_to_call) (*hook_to_call)();
}

bool try_open_mixer() {
    // SDL audio brings up SDL events, which would otherwise take over SIGINT
    // and SIGTERM and turn them into events nobody reads: the program could
    // then not be ended from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No allowed changes: SDL converts to the real device, and our samples
    // stay at the rate they were written at.
    if (Mix_OpenAudioDevice(kWantedRate, AUDIO_S16SYS, kWantedChannels, kChunkFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_rate = rate;
    device_channels = channels;
    return true;
}

}  // namespace

bool open() {
    std::lock_guard lock(device_mutex);
    if (device_open) return true;
    // Whatever way the process ends, SDL's audio thread is stopped and
    // joined before the rest of the program is torn down around it.
    static const bool close_at_exit_registered = [] {
        return std::atexit([] {
            close();
            // SDL keeps its hints until it is told to quit.
            SDL_Quit();
        }) == 0;
    }();
    (void)close_at_exit_registered;
    // SDL keeps data per thread (its error text) and frees it only for
    // threads it started; the caller's thread may end without SDL knowing.
    struct ReleaseThreadData {
        ~ReleaseThreadData() { SDL_TLSCleanup(); }
    } release_thread_data;
    bool ok = try_open_mixer();
    if (!ok) {
        // No sound card, no sound server: keep the clock running on the
        // dummy driver so sounds and speech still take their time and end.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        forced_dummy = true;
        ok = try_open_mixer();
    }
    if (!ok) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        forced_dummy = false;
        return false;
    }
    sdl_audio_started = true;
    stand_in = forced_dummy;
    Mix_SetPostMix(post_mix, nullptr);
    device_open = true;
    device_ready = true;
    return true;
}

void close() {
    std::lock_guard lock(device_mutex);
    if (!device_open) return;
    {
        // From here on speech writes are dropped, so nothing is left queued
        // for a device that is gone.
        SpeechBuffer& s = speech();
        std::lock_guard speech_lock(s.mutex);
        device_ready = false;
        s.frames.clear();
        s.first_pending = false;
        reset_resampler(s);
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    if (sdl_audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdl_audio_started = false;
    // The next open looks for a real device again.
    if (forced_dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    forced_dummy = false;
    stand_in = false;
    device_open = false;
    device_rate = kWantedRate;
    device_channels = kWantedChannels;
}

bool is_open() { return device_ready.load(); }

bool is_stand_in() { return stand_in.load(); }

std::string driver_name() {
    std::lock_guard lock(device_mutex);
    if (!device_open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int output_rate() { return device_rate.load(); }

int output_channels() { return device_channels.load(); }

void speech_write(const std::int16_t* mono, std::size_t frames, int sample_rate) {
    if (!mono || frames == 0 || sample_rate <= 0) return;
    SpeechBuffer& s = speech();
    std::lock_guard lock(s.mutex);
    if (!device_ready.load()) return;
    const double step = static_cast<double>(sample_rate) / device_rate.load();
    if (s.input_rate != sample_rate) reset_resampler(s);
    s.input_rate = sample_rate;
    if (s.frames.empty()) s.first_pending = true;
    for (std::size_t i = 0; i < frames; ++i) {
        const float x = mono[i];
        if (!s.has_prev) {
            s.prev = x;
            s.has_prev = true;
            continue;
        }
        // Outputs that fall between the previous input sample and this one.
        while (s.phase < 1.0) {
            const float v = s.prev + static_cast<float>(s.phase) * (x - s.prev);
            s.frames.push_back(static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f)));
            s.phase += step;
        }
        s.phase -= 1.0;
        s.prev = x;
    }
}

void speech_clear() {
    SpeechBuffer& s = speech();
    std::lock_guard lock(s.mutex);
    s.frames.clear();
    s.first_pending = false;
    reset_resampler(s);
}

std::size_t speech_queued_frames() {
    SpeechBuffer& s = speech();
    std::lock_guard lock(s.mutex);
    return s.frames.size();
}

bool speech_active() { return speech_queued_frames() > 0; }

void set_speech_first_sample_hook(std::function<void()> hook) {
    SpeechBuffer& s = speech();
    auto shared = hook ? std::make_shared<std::function<void()>>(std::move(hook)) : nullptr;
    std::lock_guard lock(s.mutex);
    s.hook = std::move(shared);
}

}  // namespace tolvan::audio
