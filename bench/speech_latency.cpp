// Speech latency through the real audio device: from a speak call to the
// first speech sample mixed into the output, and from a purge to silence.
// Run with SDL_AUDIODRIVER=dummy on a machine without sound.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/voice_espeak.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Forwards to the audio device and notes when synthesis hands over its first piece.
class TimingSink : public tolvan::SpeechPcmSink {
public:
    // The wrapped sink is shared, and calls are passed on to it unchanged.
    explicit TimingSink(std::shared_ptr<tolvan::SpeechPcmSink> inner) : inner_(std::move(inner)) {}
    bool open() override { return inner_->open(); }
    void write(const std::int16_t* mono, std::size_t frames, int rate) override {
        // exchange() returns the old value, so only the first piece after arm() sets the time. It
        // is taken before forwarding, so the inner sink's own work is not counted.
        if (!written_.exchange(true)) first_write_ = Clock::now();
        inner_->write(mono, frames, rate);
    }
    void clear() override { inner_->clear(); }
    bool active() override { return inner_->active(); }
    // Needed before each timed utterance; otherwise the flag stays set and first_write() keeps the
    // time of an earlier one.
    void arm() { written_ = false; }
    bool written() const { return written_; }
    Clock::time_point first_write() const { return first_write_; }

private:
    std::shared_ptr<tolvan::SpeechPcmSink> inner_;
    std::atomic<bool> written_{false};
    Clock::time_point first_write_{};
};

// Takes a copy, so sorting leaves the caller's order alone. For an even count the median is the
// upper middle value: with 30 samples, v[15], the sixteenth smallest.
void report(const char* what, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%-40s no samples\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    std::printf("%-40s median %6.2f ms  mean %6.2f ms  max %6.2f ms  (n=%zu)\n", what, v[v.size() / 2],
                sum / v.size(), v.back(), v.size());
}

// Returns false only on timeout. The condition is polled with sleeps of at least 200 microseconds,
// so a time read after it returns includes that delay.
bool wait_for(const std::function<bool()>& cond, double limit_ms) {
    const auto t0 = Clock::now();
    while (!cond()) {
        if (ms_since(t0, Clock::now()) > limit_ms) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace

int main() {
    if (!tolvan::audio::open()) {
        std::puts("no audio device");
        return 1;
    }
    auto sink = std::make_shared<TimingSink>(tolvan::make_audio_device_sink());
    auto platform = tolvan::make_espeak_speech_platform(sink);
    auto voice = platform->create_voice();

    std::atomic<bool> heard{false};
    Clock::time_point first_sample{};
    // Keeps the time of the first sample only, until the loop below sets `heard` back to false.
    tolvan::audio::set_speech_first_sample_hook([&] {
        if (!heard.exchange(true)) first_sample = Clock::now();
    });

    const std::string word = "<speak version=\"1.0\"><pitch absmiddle=\"0\">Ready</pitch></speak>";
    std::string long_text = "<speak version=\"1.0\"><pitch absmiddle=\"0\">";
    for (int i = 0; i < 40; ++i) long_text += "This is a long sentence that keeps the voice busy. ";
    long_text += "</pitch></speak>";

    std::vector<double> to_first_pcm, to_first_sample, purge_to_queue_empty, purge_to_idle;
    for (int i = 0; i < 30; ++i) {
        // Each round starts from silence: purge, wait for the voice to stop, then a short rest. A
        // timeout here is ignored and the round goes on.
        voice->speak("", 2);
        wait_for([&] { return voice->running_state() != tolvan::SRSE_IS_SPEAKING; }, 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Reset only after the old speech has stopped, so that a late sample of it is not taken
        // for the new word.
        heard = false;
        sink->arm();
        const auto t0 = Clock::now();
        voice->speak(word, 11);
        if (wait_for([&] { return heard.load(); }, 2000)) {
            // Uses the time noted in the hook, so the polling delay does not enter this figure. A
            // round that times out adds no sample, which lowers the printed n.
            to_first_sample.push_back(ms_since(t0, first_sample));
            if (sink->written()) to_first_pcm.push_back(ms_since(t0, sink->first_write()));
        }
        voice->wait_until_done(3000);

        voice->speak(long_text, 11);
        // Gives the long text time to get going, so that the purge has speech to cut off.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto t1 = Clock::now();
        voice->speak("", 2);
        if (wait_for([] { return tolvan::audio::speech_queued_frames() == 0; }, 1000))
            purge_to_queue_empty.push_back(ms_since(t1, Clock::now()));
        // Also counted from t1 but checked after the queue wait, so this figure is never below the
        // time that wait took.
        if (wait_for([&] { return voice->running_state() != tolvan::SRSE_IS_SPEAKING; }, 1000))
            purge_to_idle.push_back(ms_since(t1, Clock::now()));
    }
    std::printf("audio output rate %d Hz\n", tolvan::audio::output_rate());
    report("speak -> first PCM from espeak-ng", to_first_pcm);
    report("speak -> first sample mixed to output", to_first_sample);
    report("purge -> speech queue empty", purge_to_queue_empty);
    report("purge -> voice idle (synthesis stopped)", purge_to_idle);
    // The hook refers to local variables of main, so it is removed before they go away.
    tolvan::audio::set_speech_first_sample_hook({});
    tolvan::audio::close();
    return 0;
}
