/*
 * Stands in for the audio device and the window side with in-memory records. A path registered by
 * add_file can be loaded as a sample, and play puts a sample in the first free channel and adds a
 * play record. No thread or timer runs: whether a channel is busy is worked out from its start
 * time whenever someone asks. Each object guards its records with its own mutex and hands out
 * copies, so tests can read while other threads work.
 */
#include "speech/support/sound_fakes.h"

namespace tolvan::sound_test {

void FakeMixer::add_file(const std::string& path, SampleArray array) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(array);
}

void FakeMixer::set_channels(int n) {
    std::lock_guard lock(mutex_);
    // Every channel starts idle again, and whatever was playing is forgotten without a stop time
    // in its record. With 0 channels each play fails.
    channels_.assign(static_cast<std::size_t>(n), Channel{});
}

void FakeMixer::fail_from_array(bool fail) {
    std::lock_guard lock(mutex_);
    // Stays in force until switched off with false.
    fail_from_array_ = fail;
}

int FakeMixer::channel_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(channels_.size());
}

std::shared_ptr<MixerSample> FakeMixer::load_wav(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Noted before the lookup, so failed loads are listed too.
    loads_.push_back(path);
    auto it = files_.find(path);
    if (it == files_.end()) throw MixerError("Couldn't open '" + path + "'");
    // Each load makes a new sample with its own copy of the array and volume 1.0, so changing one
    // leaves later loads untouched.
    auto sample = std::make_shared<FakeSample>();
    sample->array = it->second;
    sample->origin = path;
    return sample;
}

SampleArray FakeMixer::to_array(const MixerSample& sample) {
    return dynamic_cast<const FakeSample&>(sample).array;
}

std::shared_ptr<MixerSample> FakeMixer::from_array(const SampleArray& array) {
    std::lock_guard lock(mutex_);
    if (fail_from_array_) throw MixerError("out of sample memory");
    if (array.frames() == 0) throw MixerError("sample array is empty");
    auto sample = std::make_shared<FakeSample>();
    sample->array = array;
    return sample;
}

void FakeMixer::set_volume(MixerSample& sample, double volume) { dynamic_cast<FakeSample&>(sample).volume = volume; }

// The caller must hold the mutex. At rate 1000, 100 frames last 0.1 s: busy at 99 ms, free at 100
// ms. The static cast relies on play having checked the type with dynamic_cast.
bool FakeMixer::busy_locked(const Channel& c, Clock::time_point now) const {
    if (c.halted || !c.sample) return false;
    if (c.loop) return true;
    const auto& s = static_cast<const FakeSample&>(*c.sample);
    const auto length = std::chrono::duration<double>(static_cast<double>(s.array.frames()) / rate_);
    return now - c.started < length;
}

std::optional<int> FakeMixer::play(const std::shared_ptr<MixerSample>& sample, bool loop) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (busy_locked(channels_[i], now)) continue;
        const auto& s = dynamic_cast<const FakeSample&>(*sample);
        // Volume is copied at this moment, so a later set_volume does not alter the record. The
        // index stored in the channel lets stop_all find this record again.
        plays_.push_back({s.origin, s.array.frames(), s.volume, loop, now, std::nullopt});
        channels_[i] = Channel{sample, plays_.size() - 1, loop, now, false};
        return static_cast<int>(i);
    }
    return std::nullopt;
}

bool FakeMixer::is_busy(int channel) {
    std::lock_guard lock(mutex_);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channels_.size()) return false;
    return busy_locked(channels_[static_cast<std::size_t>(channel)], Clock::now());
}

void FakeMixer::stop_all() {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    ++stop_all_count_;
    for (auto& c : channels_) {
        // Must run before the channel is halted, which would make it look idle. A sample that had
        // already run out keeps an empty stop time, so a set one means it was cut off.
        if (busy_locked(c, now)) plays_[c.play_index].stopped = now;
        c.halted = true;
        c.sample.reset();
    }
}

std::vector<PlayRecord> FakeMixer::plays() const {
    std::lock_guard lock(mutex_);
    return plays_;
}

std::vector<std::string> FakeMixer::loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

int FakeMixer::stop_all_count() const {
    std::lock_guard lock(mutex_);
    return stop_all_count_;
}

int FakeMixer::busy_channels() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    const auto now = Clock::now();
    for (const auto& c : channels_) n += busy_locked(c, now) ? 1 : 0;
    return n;
}

void FakeSoundHost::interrupt_speech() {
    std::lock_guard lock(mutex_);
    speech_.push_back("INTERRUPT");
    last_interrupt_ = Clock::now();
}

void FakeSoundHost::speak(const std::string& text) {
    std::lock_guard lock(mutex_);
    speech_.push_back("SPEAK_PURGE:" + text);
}

void FakeSoundHost::notify(const std::string& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
}

std::vector<std::string> FakeSoundHost::speech() const {
    std::lock_guard lock(mutex_);
    return speech_;
}

std::vector<std::string> FakeSoundHost::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::optional<Clock::time_point> FakeSoundHost::last_interrupt_time() const {
    std::lock_guard lock(mutex_);
    return last_interrupt_;
}

SampleArray ramp(std::size_t frames, int channels) {
    SampleArray a;
    a.channels = channels;
    // Channels are interleaved: ramp(3, 2) gives 0,0,1,1,2,2. Values match the frame number only
    // up to 32767, the largest 16-bit sample.
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) a.values.push_back(static_cast<std::int16_t>(i));
    return a;
}

}  // namespace tolvan::sound_test
