/*
 * Runs posted and delayed calls one at a time on a background thread, in order of due time, and
 * wraps a recording voice so that tests can make chosen calls throw. Callers put work into a
 * time-keyed map and run() takes it out. One mutex guards that map together with the settings,
 * language, notices and counters, and one condition variable wakes both the loop and waiting
 * tests. FaultyPlatform gives every voice it creates the same VoiceFaults object, so a switch
 * flipped in mid-test acts on the next call.
 */
#include "speech/support/speech_fakes.h"

namespace tolvan::speech_test {

// thread_ is declared last in the class, so the mutex, the map and the flags are all constructed
// before run() can touch them.
FakeGuiHost::FakeGuiHost() : thread_([this] { run(); }) {}

FakeGuiHost::~FakeGuiHost() {
    {
        // Setting the flag under the lock keeps the wake-up from falling between the loop's check
        // of stop_ and its wait. A call already running finishes before the join returns; calls
        // still queued are dropped.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void FakeGuiHost::post(std::function<void()> fn) {
    if (fail_post) throw std::runtime_error("cannot post");
    {
        std::lock_guard lock(mutex_);
        // A multimap keeps insertion order among equal keys, so two posts within the same clock
        // tick still run first in, first out.
        calls_.emplace(Clock::now(), std::move(fn));
        ++posted_;
    }
    cv_.notify_all();
}

bool FakeGuiHost::post_delayed(int ms, std::function<void()> fn) {
    if (!delayed_ok) return false;
    ++delayed_posts;
    {
        std::lock_guard lock(mutex_);
        calls_.emplace(Clock::now() + std::chrono::milliseconds(ms), std::move(fn));
    }
    cv_.notify_all();
    return true;
}

void FakeGuiHost::post_notify(const std::string& message) {
    // The notice is stored only when the loop gets to it, so a test must wait before reading
    // notices(). Taking mutex_ here works because run() lets go of it around each call.
    post([this, message] {
        std::lock_guard lock(mutex_);
        notices_.push_back(message);
        cv_.notify_all();
    });
}

VoiceSettings FakeGuiHost::voice_settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

std::string FakeGuiHost::interface_language() const {
    std::lock_guard lock(mutex_);
    return interface_language_;
}

void FakeGuiHost::set_interface_language(std::string code) {
    std::lock_guard lock(mutex_);
    interface_language_ = std::move(code);
}

void FakeGuiHost::set_voice_settings(VoiceSettings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

std::vector<std::string> FakeGuiHost::notices() const {
    std::lock_guard lock(mutex_);
    return notices_;
}

bool FakeGuiHost::wait_for_notices(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return notices_.size() >= count; });
}

void FakeGuiHost::drain() {
    std::unique_lock lock(mutex_);
    // The target is fixed on entry, so later posts do not lengthen the wait, which ends after
    // three seconds at the latest.
    const long target = posted_;
    cv_.wait_for(lock, std::chrono::seconds(3), [&] { return ran_ >= target; });
}

void FakeGuiHost::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (calls_.empty()) {
            cv_.wait(lock);
            continue;
        }
        const auto due = calls_.begin()->first;
        if (Clock::now() < due) {
            // An earlier call may arrive during this wait, so the loop starts over and looks at
            // the first entry again.
            cv_.wait_until(lock, due);
            continue;
        }
        auto fn = std::move(calls_.begin()->second);
        calls_.erase(calls_.begin());
        // The call may itself post or read settings, which would deadlock on the non-recursive
        // mutex if it were still held.
        lock.unlock();
        fn();
        lock.lock();
        ++ran_;
        cv_.notify_all();
    }
}

std::string BrokenToken::id() const { throw SpeechError("token unreadable"); }
std::string BrokenToken::get_description() const { throw SpeechError("token unreadable"); }
std::optional<std::string> BrokenToken::get_attribute(std::string_view) const { throw SpeechError("token unreadable"); }

namespace {

class FaultyVoice : public VoiceObject {
public:
    FaultyVoice(std::unique_ptr<VoiceObject> inner, std::shared_ptr<VoiceFaults> faults)
        : inner_(std::move(inner)), faults_(std::move(faults)) {}
    unsigned long speak(const std::string& text, int flags) override {
        if (faults_->fail_speak) throw SpeechError("speak failed");
        return inner_->speak(text, flags);
    }
    int running_state() override {
        if (faults_->fail_state) throw SpeechError("status failed");
        const int state = inner_->running_state();
        // The inner voice is asked even when never_speaks replaces its answer, so it sees the same
        // calls either way.
        return faults_->never_speaks ? SRSE_DONE : state;
    }
    bool wait_until_done(int ms) override { return inner_->wait_until_done(ms); }
    int rate() override { return inner_->rate(); }
    void set_rate(int rate) override { inner_->set_rate(rate); }
    int volume() override { return inner_->volume(); }
    void set_volume(int volume) override { inner_->set_volume(volume); }
    VoiceTokenPtr voice() override { return inner_->voice(); }
    void set_voice(VoiceTokenPtr token) override {
        if (faults_->fail_set_voice) throw SpeechError("voice failed");
        inner_->set_voice(std::move(token));
    }
    std::vector<VoiceTokenPtr> get_voices() override { return inner_->get_voices(); }

private:
    std::unique_ptr<VoiceObject> inner_;
    std::shared_ptr<VoiceFaults> faults_;
};

}  // namespace

FaultyPlatform::FaultyPlatform(RecordingOptions options, std::shared_ptr<VoiceFaults> faults)
    : inner_(std::move(options)), faults_(std::move(faults)) {}

std::unique_ptr<VoiceObject> FaultyPlatform::create_voice() {
    return std::make_unique<FaultyVoice>(inner_.create_voice(), faults_);
}

std::vector<VoiceTokenPtr> FaultyPlatform::enumerate_category(const std::string& category_id) {
    return inner_.enumerate_category(category_id);
}

}  // namespace tolvan::speech_test
