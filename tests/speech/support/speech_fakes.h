#pragma once
// Test doubles for the speech worker: a window side with its own "GUI"
// thread that runs posted and delayed calls and records notices, and a
// recording voice with switches that make its calls fail.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/voice_record.h"
#include "speech/speech_host.h"

namespace tolvan::speech_test {

using Clock = std::chrono::steady_clock;

class FakeGuiHost : public SpeechHost {
public:
    FakeGuiHost();
    ~FakeGuiHost() override;

    void post(std::function<void()> fn) override;
    bool post_delayed(int ms, std::function<void()> fn) override;
    void post_notify(const std::string& message) override;
    VoiceSettings voice_settings() const override;
    std::string interface_language() const override;
    ProgramSpeech program_speech() const override { return program_speech_state.load(); }

    void set_voice_settings(VoiceSettings settings);
    // Empty (the default): the worker looks for no voice of a language.
    void set_interface_language(std::string code);
    std::vector<std::string> notices() const;
    // Waits until `count` notices have arrived (at most `timeout`).
    bool wait_for_notices(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(3));
    // Waits until every call due by now has run on the GUI thread.
    void drain();
    std::thread::id gui_thread_id() const { return thread_.get_id(); }

    std::atomic<bool> fail_post{false};
    std::atomic<ProgramSpeech> program_speech_state{ProgramSpeech::speak};
    std::atomic<bool> delayed_ok{true};
    std::atomic<int> delayed_posts{0};

private:
    std::string interface_language_;
    void run();
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::multimap<Clock::time_point, std::function<void()>> calls_;
    std::vector<std::string> notices_;
    VoiceSettings settings_;
    bool stop_ = false;
    long ran_ = 0;
    long posted_ = 0;
    std::thread thread_;
};

// Switches shared by a fake platform and its voices.
struct VoiceFaults {
    std::atomic<bool> fail_speak{false};
    std::atomic<bool> fail_state{false};
    std::atomic<bool> never_speaks{false};
    std::atomic<bool> fail_set_voice{false};
};

// A token whose description (and Id) cannot be read.
class BrokenToken : public VoiceToken {
public:
    std::string id() const override;
    std::string get_description() const override;
    std::optional<std::string> get_attribute(std::string_view name) const override;
};

class FaultyPlatform : public SpeechPlatform {
public:
    FaultyPlatform(RecordingOptions options, std::shared_ptr<VoiceFaults> faults);
    std::unique_ptr<VoiceObject> create_voice() override;
    std::vector<VoiceTokenPtr> enumerate_category(const std::string& category_id) override;
    std::string backend_name() const override { return "record"; }
    std::shared_ptr<RecordingLog> log() const { return inner_.log(); }

private:
    RecordingSpeechPlatform inner_;
    std::shared_ptr<VoiceFaults> faults_;
};

}  // namespace tolvan::speech_test
