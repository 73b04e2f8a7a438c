#pragma once
// The front-ends wired to the real speech worker (recording backend) and the
// real sound manager (fake mixer), with taps on both queues that log every
// request in the order the front-ends put them and pass it on unchanged.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/front_ends.h"
#include "speech/sound_manager.h"
#include "speech/speech_worker.h"
#include "speech/support/sound_fakes.h"
#include "speech/support/speech_fakes.h"

namespace tolvan::front_test {

using Clock = std::chrono::steady_clock;

// The window as the front-ends see it: posted calls run on the fake GUI
// thread, appended text is kept, the interpreter is optional.
class FakeWindow : public FrontEndHost {
public:
    FakeWindow(std::shared_ptr<speech_test::FakeGuiHost> gui, const SpeechWorker& worker)
        : gui_(std::move(gui)), worker_(worker) {}

    void post(std::function<void()> fn) override;
    void append_message(const std::string& text) override;
    void process_pending_gui_events() override { ++pending_event_calls; }
    std::optional<std::int64_t> interpreter_pitch_period() const override;
    void set_interpreter_pitch_period(std::int64_t pitch_period) override;
    std::optional<double> settings_pitch() const override { return worker_.current_pitch_value(); }

    std::vector<std::string> appended() const;
    bool appended_on_gui_thread() const { return !appended_off_gui_thread_; }

    std::atomic<bool> has_interpreter{true};
    std::atomic<std::int64_t> interpreter_pitch{56};
    std::atomic<int> pending_event_calls{0};
    // The poster waits until its call has run on the GUI thread: the GUI
    // as quick as it can be.
    std::atomic<bool> post_waits_for_call{false};

private:
    std::shared_ptr<speech_test::FakeGuiHost> gui_;
    const SpeechWorker& worker_;
    mutable std::mutex mutex_;
    std::vector<std::string> appended_;
    std::atomic<bool> appended_off_gui_thread_{false};
};

class FrontEndRig {
public:
    // With `serve_sounds` false nobody takes sound requests (to see the
    // speaker's own time limits).
    explicit FrontEndRig(bool serve_sounds = true);
    ~FrontEndRig();

    FrontEnds& front() { return *front_; }
    FakeWindow& window() { return *window_; }
    speech_test::FakeGuiHost& gui() { return *gui_; }
    sound_test::FakeMixer& mixer() { return mixer_; }
    SpeechWorker& worker() { return *worker_; }

    // Requests as taken off the two queues, in order:
    //   "SPEAK_PURGE <text>", "SPEAK_BLOCKING@<pitch> <text>" (a marked-up
    //   pair as "markup:<text>"), "CLICK <n>@<pitch>",
    //   "SOUND [<f>,...] <length> <shape>".
    std::vector<std::string> requests() const;
    // What the voice was given, as "[<absmiddle>] <body>" for the markup
    // envelope, the text itself otherwise.
    std::vector<std::string> spoken() const;
    // Waits until at least `n` requests have been taken (at most 5 s).
    bool wait_for_requests(std::size_t n);
    // Waits until the speech worker has served every request put so far and
    // the voice is silent (at most 5 s).
    bool wait_until_quiet();
    void clear();
    // Sets the stop signal of speech and sound (a key press).
    void press_key() { worker_->tts_interrupt_event().set(); }
    std::string sound_path(const std::string& name) const { return (dir_ / name).string(); }

private:
    void log_request(std::string entry);

    std::filesystem::path dir_;
    std::shared_ptr<speech_test::FakeGuiHost> gui_;
    std::shared_ptr<RecordingLog> log_;
    std::unique_ptr<SpeechWorker> worker_;
    sound_test::FakeMixer mixer_{1000};
    std::unique_ptr<sound_test::FakeSoundHost> sound_host_;
    SoundQueue manager_queue_;  // unused by the tap, which calls the manager directly
    std::unique_ptr<SoundManager> manager_;

    SpeechQueue front_tts_;
    SoundQueue front_sound_;
    std::unique_ptr<FakeWindow> window_;
    std::unique_ptr<FrontEnds> front_;

    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::atomic<bool> stopping_{false};
    std::atomic<long> forwarded_speech_{0};
    std::thread speech_tap_;
    std::thread sound_tap_;
};

// "[440,550.5]" style list of frequencies.
std::string frequencies_text(const std::vector<double>& frequencies);

}  // namespace tolvan::front_test
