// Key echo latency inside a real main window: from process_char_echo (a
// typed character in 'voice' mode, no program running) to the speech
// worker's speak call, with the recording backend and with espeak-ng, and
// with espeak-ng on to its first PCM and the first sample mixed to the
// output. 100 characters each. Run under tests/run-under-x.sh.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/app.h"
#include "app/my_frame.h"
#include "console/interactive_console.h"
#include "console/program_runs.h"
#include "input/keyboard.h"
#include "support/frame_bench.h"
#include "language/program_dir.h"
#include "platform/audio_device.h"
#include "platform/voice_espeak.h"
#include "platform/voice_record.h"

namespace {

using namespace tolvan::bench;


// When the newest speak call came, and how many there were.
struct SpeakClock {
    // measure() takes a snapshot of this count before each echo and waits for it to rise.
    std::atomic<long> calls{0};
    // Kept as raw clock ticks so that it fits an atomic; last_time() turns them back into a time
    // point.
    std::atomic<Clock::rep> last{0};
    void note() {
        // The time is stored before the count rises. A waiter that sees the new count then reads a
        // time at least as new, where the reverse order could give it the previous character's.
        last = Clock::now().time_since_epoch().count();
        ++calls;
    }
    Clock::time_point last_time() const { return Clock::time_point(Clock::duration(last.load())); }
};

// Passes each call on to the wrapped voice, which it owns, and notes the time of a speak call on
// the way.
class TimedVoice : public tolvan::VoiceObject {
public:
    TimedVoice(std::unique_ptr<tolvan::VoiceObject> inner, std::shared_ptr<SpeakClock> clock)
        : inner_(std::move(inner)), clock_(std::move(clock)) {}
    unsigned long speak(const std::string& text, int flags) override {
        // Empty text is not counted, so a call without words can't end the wait in measure(). The
        // note comes before the inner speak, which keeps the backend's own time out of the figure.
        if (!text.empty()) clock_->note();
        return inner_->speak(text, flags);
    }
    int running_state() override { return inner_->running_state(); }
    bool wait_until_done(int ms) override { return inner_->wait_until_done(ms); }
    int rate() override { return inner_->rate(); }
    void set_rate(int rate) override { inner_->set_rate(rate); }
    int volume() override { return inner_->volume(); }
    void set_volume(int volume) override { inner_->set_volume(volume); }
    tolvan::VoiceTokenPtr voice() override { return inner_->voice(); }
    void set_voice(tolvan::VoiceTokenPtr token) override { inner_->set_voice(std::move(token)); }
    std::vector<tolvan::VoiceTokenPtr> get_voices() override { return inner_->get_voices(); }

private:
    std::unique_ptr<tolvan::VoiceObject> inner_;
    std::shared_ptr<SpeakClock> clock_;
};

// Stands in for the real platform so that the voices it creates come wrapped in TimedVoice, all of
// them noting into the one shared clock.
class TimedPlatform : public tolvan::SpeechPlatform {
public:
    TimedPlatform(std::unique_ptr<tolvan::SpeechPlatform> inner, std::shared_ptr<SpeakClock> clock)
        : inner_(std::move(inner)), clock_(std::move(clock)) {}
    std::unique_ptr<tolvan::VoiceObject> create_voice() override {
        return std::make_unique<TimedVoice>(inner_->create_voice(), clock_);
    }
    std::vector<tolvan::VoiceTokenPtr> enumerate_category(const std::string& id) override {
        return inner_->enumerate_category(id);
    }
    std::string backend_name() const override { return inner_->backend_name(); }

private:
    std::unique_ptr<tolvan::SpeechPlatform> inner_;
    std::shared_ptr<SpeakClock> clock_;
};

// Notes the first PCM that synthesis hands over after arming.
class TimingSink : public tolvan::SpeechPcmSink {
public:
    explicit TimingSink(std::shared_ptr<tolvan::SpeechPcmSink> inner) : inner_(std::move(inner)) {}
    bool open() override { return inner_->open(); }
    void write(const std::int16_t* mono, std::size_t frames, int rate) override {
        // A failed exchange writes the stored value into this variable, so it has to start from 0
        // again on each call.
        Clock::rep unset = 0;
        // Only the first write after arm() finds 0 and stores its time. If that was tick 500, a
        // second chunk at tick 900 finds 500 and leaves it.
        first_write_.compare_exchange_strong(unset, Clock::now().time_since_epoch().count());
        inner_->write(mono, frames, rate);
    }
    void clear() override { inner_->clear(); }
    bool active() override { return inner_->active(); }
    // Zero means no PCM yet. Without this call before an echo, written() would still be true from
    // the previous character.
    void arm() { first_write_ = 0; }
    bool written() const { return first_write_.load() != 0; }
    // Has a meaning only once written() is true; before that it gives the clock's epoch.
    Clock::time_point first_write() const { return Clock::time_point(Clock::duration(first_write_.load())); }

private:
    std::shared_ptr<tolvan::SpeechPcmSink> inner_;
    std::atomic<Clock::rep> first_write_{0};
};




// Milliseconds from the echo call. The lists can differ in length, since a wait that times out
// adds nothing, and the last two stay empty when there is no sink.
struct Figures {
    std::vector<double> to_speak, to_pcm, to_sample;
};

// Opens a main window of its own on the given platform, echoes the characters one at a time and
// closes the window again, so that two runs don't share a frame. `clock` has to be the one that
// the factory's voices note into; `sink` is borrowed and may be null.
Figures measure(tolvan::SpeechWorker::PlatformFactory factory, const std::shared_ptr<SpeakClock>& clock,
                TimingSink* sink) {
    tolvan::FrameOptions options;
    options.make_speech_platform = std::move(factory);
    options.show_start_boxes = false;
    options.greeting_pause_seconds = 0;
    auto* frame = new tolvan::MyFrame(nullptr, "Tolvan bench", false, std::move(options));
    pump_until([&] { return frame->console().prompts_prepared() > 0; }, 20000);
    // The condition stays false, so this pumps events for the full 1.5 s.
    pump_until([] { return false; }, 1500);  // the greeting is spoken

    std::atomic<Clock::rep> first_sample{0};
    if (sink) {
        tolvan::audio::set_speech_first_sample_hook([&] {
            // Keeps the first sample after the reset to 0, in the same way as TimingSink::write.
            Clock::rep unset = 0;
            first_sample.compare_exchange_strong(unset, Clock::now().time_since_epoch().count());
        });
    }
    Figures f;
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 100; ++i) {
        // The 36 characters repeat: i = 36 is 'a' again, and the last, i = 99, takes index 27, the
        // '1'.
        const std::string ch(1, letters[static_cast<std::size_t>(i) % letters.size()]);
        // Let the previous character end first.
        pump_until([] { return !tolvan::audio::speech_active(); }, 2000);
        // The wait above can end at once when no audio is active, so this fixed pause is the gap
        // that is sure to lie between two characters.
        pump_until([] { return false; }, 60);
        // The snapshot and both resets come before t0 and the echo, or a fast answer could be
        // missed or wiped out.
        const long before = clock->calls.load();
        first_sample = 0;
        if (sink) sink->arm();
        const auto t0 = Clock::now();
        frame->keyboard().process_char_echo(ch);
        // With no speak call within 2 s the character is left out of all three lists.
        if (!pump_until([&] { return clock->calls.load() > before; }, 2000)) continue;
        // Uses the time noted in the voice, not the moment the wait noticed it, so the polling of
        // the event loop is not measured.
        f.to_speak.push_back(ms_since(t0, clock->last_time()));
        if (sink) {
            if (pump_until([&] { return sink->written(); }, 2000)) f.to_pcm.push_back(ms_since(t0, sink->first_write()));
            if (pump_until([&] { return first_sample.load() != 0; }, 2000)) {
                f.to_sample.push_back(ms_since(t0, Clock::time_point(Clock::duration(first_sample.load()))));
            }
        }
    }
    // The hook refers to the local first_sample and must be gone before this function returns.
    tolvan::audio::set_speech_first_sample_hook({});
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&destroyed, frame](wxWindowDestroyEvent& e) {
        // Destroy events of child windows travel up to the frame as well; only the frame's own one
        // counts.
        if (e.GetEventObject() == frame) destroyed = true;
        e.Skip();
    });
    // A forced close can't be vetoed, but the frame is deleted later from the event loop, hence
    // the pumping that follows.
    frame->Close(true);
    pump_until([&] { return destroyed; }, 10000);
    pump_until([] { return false; }, 100);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = start_frame_bench(argc, argv, "echo");
    if (home.empty()) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);

        auto record_clock = std::make_shared<SpeakClock>();
        // No sink here, so this run fills only to_speak.
        const Figures recorded = measure(
            [record_clock]() -> std::unique_ptr<tolvan::SpeechPlatform> {
                return std::make_unique<TimedPlatform>(std::make_unique<tolvan::RecordingSpeechPlatform>(),
                                                       record_clock);
            },
            record_clock, nullptr);

        auto espeak_clock = std::make_shared<SpeakClock>();
        // Held here as well as by the factory, which keeps the raw pointer given to measure()
        // valid for the whole run.
        auto sink = std::make_shared<TimingSink>(tolvan::make_audio_device_sink());
        const Figures espeak = measure(
            [espeak_clock, sink]() -> std::unique_ptr<tolvan::SpeechPlatform> {
                return std::make_unique<TimedPlatform>(tolvan::make_espeak_speech_platform(sink), espeak_clock);
            },
            espeak_clock, sink.get());

        report("echo -> speak call (recording backend)", recorded.to_speak);
        report("echo -> speak call (espeak-ng)", espeak.to_speak);
        report("echo -> first PCM from espeak-ng", espeak.to_pcm);
        report("echo -> first sample mixed to output", espeak.to_sample);
    }
    // The loop and its activator have ended with the block above; wx is shut down only after them,
    // and the home folder is removed last.
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ec;
    // With the error code, a folder that can't be removed does not throw.
    std::filesystem::remove_all(home, ec);
    return 0;
}
