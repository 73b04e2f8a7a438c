#include "speech/wave_tones.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "speech/speech_markup.h"

namespace tolvan {
namespace {

constexpr double kBaseFreq = 440.0;
constexpr double kPollSeconds = 0.01;

std::string fill(std::string_view message_id, const std::string& value) {
    return format_message(_(message_id), std::vector<MessageArg>{value});
}

}  // namespace

SampleArray speedx(const SampleArray& sound_array, double factor, std::size_t max_frames) {
    if (!(factor > 0.0) || !std::isfinite(factor)) throw std::invalid_argument(_("invalid speed factor"));
    const std::size_t n = sound_array.frames();
    const std::size_t channels = static_cast<std::size_t>(std::max(sound_array.channels, 0));
    SampleArray out;
    out.channels = sound_array.channels;
    if (n == 0 || channels == 0) return out;
    // ceil(N / factor) positions; a tiny factor must not turn into a huge
    // allocation, so the count is capped before it becomes an integer.
    const double wanted = std::ceil(static_cast<double>(n) / factor);
    const double cap = static_cast<double>(max_frames);
    const std::size_t count = wanted < cap ? static_cast<std::size_t>(wanted) : max_frames;
    out.values.reserve(count * channels);
    for (std::size_t k = 0; k < count; ++k) {
        const double pos = round_half_even(static_cast<double>(k) * factor);
        if (pos >= static_cast<double>(n)) break;  // only the last positions round up to N
        const std::size_t frame = static_cast<std::size_t>(pos);
        const auto first = sound_array.values.begin() + static_cast<std::ptrdiff_t>(frame * channels);
        out.values.insert(out.values.end(), first, first + static_cast<std::ptrdiff_t>(channels));
    }
    return out;
}

WaveTones::WaveTones(Mixer& mixer, SoundHost& host, Event& tts_interrupt_event, const std::atomic<bool>* stop)
    : mixer_(mixer), host_(host), tts_interrupt_event_(tts_interrupt_event), stop_(stop) {}

std::shared_ptr<MixerSample> WaveTones::load_sound_file(const std::string& filename) {
    const std::filesystem::path path = host_.sounds_directory() / filename;
    try {
        return mixer_.load_wav(path.string());
    } catch (const std::exception&) {
        host_.notify(fill("ERROR: Failed to play file '%s'. The file does not exist or is corrupted.", path.string()));
        return nullptr;
    }
}

double WaveTones::current_volume() const {
    const auto settings = host_.sound_settings();
    if (!settings) return 1.0;
    if (!settings->sounds_enabled) return 0.0;
    const double v = settings->sound_volume_level;
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

bool WaveTones::stop_requested() const {
    return tts_interrupt_event_.is_set() || (stop_ && stop_->load());
}

void WaveTones::wait_or_stop(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (;;) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (!(elapsed < seconds)) return;
        if (stop_requested()) return;
        // Look again every 10 ms, or at the end if that comes sooner.
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(kPollSeconds, seconds - elapsed)));
    }
}

void WaveTones::play_sound_from_params(const ToneParams& params) {
    std::vector<double> valid_frequencies;
    for (double f : params.frequencies)
        if (f > 0.0) valid_frequencies.push_back(f);
    // Notes beyond the mixer's channels could never sound; preparing them
    // would only cost memory (a long, low note each).
    const auto channels = static_cast<std::size_t>(std::max(1, mixer_.channel_count()));
    if (valid_frequencies.size() > channels) valid_frequencies.resize(channels);
    const double duration = params.length_ms / 1000.0;

    if (valid_frequencies.empty()) {
        if (duration > 0.0) wait_or_stop(duration);
        mixer_.stop_all();
        return;
    }

    const std::filesystem::path path = host_.sounds_directory() / ("snd" + std::to_string(params.shape) + ".wav");
    try {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            host_.notify(fill("ERROR: File '%s' not found.", path.string()));
            return;
        }
        // A resampled note never needs more frames than the tone lasts (with
        // a margin for the last poll), and never more than ten seconds: a
        // note so low that one cycle is longer is far below hearing.
        const double rate = mixer_.rate();
        const double needed = (duration > 0.0 ? std::ceil(duration * rate) : 0.0) + rate / 10.0;
        const double cap = std::max(1.0, std::min(needed, rate * 10.0));
        const auto max_frames = static_cast<std::size_t>(cap);

        std::vector<std::shared_ptr<MixerSample>> sounds_to_play;
        for (double f : valid_frequencies) {
            auto sample = mixer_.load_wav(path.string());
            if (f != kBaseFreq) {
                const SampleArray resampled = speedx(mixer_.to_array(*sample), f / kBaseFreq, max_frames);
                sample = mixer_.from_array(resampled);
            }
            sounds_to_play.push_back(std::move(sample));
        }
        const double volume = current_volume();
        for (const auto& sample : sounds_to_play) {
            mixer_.set_volume(*sample, volume);
            // More notes than free channels: the extra notes stay silent.
            mixer_.play(sample, true);
        }
        wait_or_stop(duration);
        mixer_.stop_all();
    } catch (const std::exception& e) {
        mixer_.stop_all();
        host_.notify(fill("ERROR playing SOUND: %s", exception_text(e)));
    }
}

}  // namespace tolvan
