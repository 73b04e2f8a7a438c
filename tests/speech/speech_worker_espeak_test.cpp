// The speech worker over the real espeak-ng voice, its sound going to a sink
// that plays in real time without a device.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "language/lang.h"
#include "platform/voice_espeak.h"
#include "speech/speech_worker.h"
#include "speech/support/speech_fakes.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Plays nothing but reckons how long a device would be busy: from the first write after silence,
// for the frames written since then divided by the rate. The lock is needed because the tests read
// the totals while the worker is still writing.
class RealTimeSink : public SpeechPcmSink {
public:
    bool open() override { return true; }
    void write(const std::int16_t*, std::size_t frames, int sample_rate) override {
        std::lock_guard lock(mutex_);
        // The clock starts only with the first frames of a run; later writes just lengthen it. At
        // 22050 Hz, 11025 frames and then 11025 more keep active() true for one second from the
        // first write.
        if (frames_ == 0) start_ = Clock::now();
        frames_ += frames;
        total_frames_ += frames;
        rate_ = sample_rate;
    }
    void clear() override {
        std::lock_guard lock(mutex_);
        frames_ = 0;
        ++clears_;
    }
    bool active() override {
        std::lock_guard lock(mutex_);
        if (frames_ == 0 || rate_ == 0) return false;
        const auto length = std::chrono::duration<double>(static_cast<double>(frames_) / rate_);
        if (Clock::now() < start_ + length) return true;
        // The run has played out, so the count returns to zero and the next write starts a new
        // clock. total_frames_ is kept here and in clear(), so total_seconds() covers everything
        // written.
        frames_ = 0;
        return false;
    }
    double total_seconds() {
        std::lock_guard lock(mutex_);
        return rate_ ? static_cast<double>(total_frames_) / rate_ : 0.0;
    }
    int clears() {
        std::lock_guard lock(mutex_);
        return clears_;
    }

private:
    std::mutex mutex_;
    Clock::time_point start_{};
    std::size_t frames_ = 0;
    std::size_t total_frames_ = 0;
    int rate_ = 0;
    int clears_ = 0;
};

class EspeakWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        set_language("en");
        // The platform is built around the fixture's own sink, which lets the tests measure what
        // the voice writes.
        worker_ = std::make_unique<SpeechWorker>(host_, [this] { return make_espeak_speech_platform(sink_); });
        worker_->start();
    }
    void TearDown() override { worker_->shutdown(); }

    std::shared_ptr<RealTimeSink> sink_ = std::make_shared<RealTimeSink>();
    std::shared_ptr<speech_test::FakeGuiHost> host_ = std::make_shared<speech_test::FakeGuiHost>();
    std::unique_ptr<SpeechWorker> worker_;
};

TEST_F(EspeakWorkerTest, BlockingSpeechLastsAsLongAsTheSpeech) {
    auto done = std::make_shared<Event>();
    const auto begin = Clock::now();
    worker_->tts_queue().put(SpeakBlocking{SpeechPayload("Hello, this is the voice speaking."), 56, done});
    ASSERT_TRUE(done->wait_for(10s));
    const double waited = std::chrono::duration<double>(Clock::now() - begin).count();
    EXPECT_GT(sink_->total_seconds(), 1.0);
    // Completion must not come before the sound has had time to play out; 50 ms are allowed as
    // slack.
    EXPECT_GE(waited, sink_->total_seconds() - 0.05);
    EXPECT_EQ(worker_->backend_name(), "espeak-ng");
    EXPECT_FALSE(worker_->voice_list().available_voice_ids.empty());
    host_->drain();
    EXPECT_TRUE(host_->notices().empty());
}

TEST_F(EspeakWorkerTest, StopSignalCutsBlockingSpeech) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "A sentence that would take a long time to say. ";
    auto done = std::make_shared<Event>();
    worker_->tts_queue().put(SpeakBlocking{SpeechPayload(text), 56, done});
    const auto deadline = Clock::now() + 5s;
    // The stop has to arrive while the voice is already sounding, because a signal given before
    // the request is taken would not cut it. The deadline keeps a silent voice from hanging the
    // loop.
    while (!(worker_->is_in_blocking_speak() && sink_->total_seconds() > 0) && Clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    const int clears_before = sink_->clears();
    worker_->tts_interrupt_event().set();
    ASSERT_TRUE(done->wait_for(1s));
    EXPECT_GT(sink_->clears(), clears_before);
    EXPECT_FALSE(sink_->active());
}

}  // namespace
}  // namespace tolvan
