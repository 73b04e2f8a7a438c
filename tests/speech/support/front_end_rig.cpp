/*
 * Puts two queues between the front-ends and the real speech worker and sound manager, so tests
 * can check what was asked for and what reached the voice. One thread takes speech requests, logs
 * them as text and moves them to the worker's queue; a second logs sound requests and calls the
 * manager itself. Both write to one list under one mutex, so speech and sound appear in the order
 * they were taken. Tests act on the front-ends, wait with wait_for_requests or wait_until_quiet,
 * and then read the logs.
 */
#include "speech/support/front_end_rig.h"

#include <unistd.h>

#include <fstream>
#include <type_traits>

#include "language/number_text.h"
#include "platform/event.h"
#include "speech/speech_markup.h"

namespace tolvan::front_test {

using namespace std::chrono_literals;

void FakeWindow::post(std::function<void()> fn) {
    if (!post_waits_for_call) {
        gui_->post(std::move(fn));
        return;
    }
    // The event is shared with the posted call because the wait gives up after 5 s; a call that
    // runs later than that still needs an event to set.
    auto ran = std::make_shared<Event>();
    gui_->post([fn = std::move(fn), ran] {
        fn();
        ran->set();
    });
    ran->wait_for(std::chrono::seconds(5));
}

void FakeWindow::append_message(const std::string& text) {
    // The flag latches: one append from another thread keeps appended_on_gui_thread() false for
    // the rest of the window's life.
    if (std::this_thread::get_id() != gui_->gui_thread_id()) appended_off_gui_thread_ = true;
    std::lock_guard lock(mutex_);
    appended_.push_back(text);
}

std::optional<std::int64_t> FakeWindow::interpreter_pitch_period() const {
    if (!has_interpreter) return std::nullopt;
    return interpreter_pitch.load();
}

void FakeWindow::set_interpreter_pitch_period(std::int64_t pitch_period) {
    // Without an interpreter the new value is dropped, so the old pitch shows again if a test
    // switches the interpreter back on.
    if (has_interpreter) interpreter_pitch = pitch_period;
}

std::vector<std::string> FakeWindow::appended() const {
    std::lock_guard lock(mutex_);
    return appended_;
}

std::string frequencies_text(const std::vector<double>& frequencies) {
    std::string out = "[";
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        if (i > 0) out += ",";
        out += display_number(frequencies[i]);
    }
    return out + "]";
}

namespace {

std::string describe(const SpeechRequest& request) {
    if (const auto* purge = std::get_if<SpeakPurge>(&request))
        return "SPEAK_PURGE " + (purge->text ? purge->text->text : std::string("<none>"));
    if (const auto* blocking = std::get_if<SpeakBlocking>(&request)) {
        std::string text = "<none>";
        if (blocking->text) text = (blocking->text->is_pair ? "markup:" : "") + blocking->text->text;
        return "SPEAK_BLOCKING@" + display_number(blocking->pitch_period) + " " + text;
    }
    return speech_request_kind(request);
}

std::string describe(const SoundRequest& request) {
    if (const auto* sound = std::get_if<SoundCmd>(&request))
        return "SOUND " + frequencies_text(sound->params.frequencies) + " " + display_number(sound->params.length_ms) +
               " " + std::to_string(sound->params.shape);
    if (const auto* click = std::get_if<ClickCmd>(&request))
        return "CLICK " + std::to_string(click->click_number) +
               (click->pitch_period ? "@" + std::to_string(*click->pitch_period) : std::string());
    return "OTHER";
}

}  // namespace

FrontEndRig::FrontEndRig(bool serve_sounds) {
    // The process id separates test programs running at once, and the counter separates rigs
    // within one program, so no two share a directory that a destructor removes.
    static std::atomic<int> rigs{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("tolvan_front_" + std::to_string(::getpid()) + "_" + std::to_string(++rigs));
    std::filesystem::create_directories(dir_);
    // The clicks exist only in the mixer, not on disk. At 1000 frames a second, 100 frames keep a
    // channel busy for 100 ms.
    for (int i = 0; i < 20; ++i) mixer_.add_file(sound_path("click" + std::to_string(i) + ".wav"), sound_test::ramp(100));
    for (int i = 0; i < 10; ++i) {
        const std::string name = "snd" + std::to_string(i) + ".wav";
        std::ofstream(dir_ / name) << "x";  // tones look for the file itself
        mixer_.add_file(sound_path(name), sound_test::ramp(100));
    }

    gui_ = std::make_shared<speech_test::FakeGuiHost>();
    auto platform = std::make_unique<RecordingSpeechPlatform>(RecordingOptions{});
    // The log must be fetched before the platform is moved into the holder below, as the rig has
    // no other way to reach it.
    log_ = platform->log();
    // A lambda owning a unique_ptr cannot be copied, so the platform sits behind a shared holder.
    // The first call moves it out; a second would return null.
    auto holder = std::make_shared<std::unique_ptr<SpeechPlatform>>(std::move(platform));
    worker_ = std::make_unique<SpeechWorker>(gui_, [holder] { return std::move(*holder); });
    worker_->start();

    sound_host_ = std::make_unique<sound_test::FakeSoundHost>(dir_);
    // The manager gets the worker's own interrupt event, so one signal reaches speech and sound.
    // The worker must therefore exist first.
    manager_ = std::make_unique<SoundManager>(mixer_, *sound_host_, manager_queue_, worker_->tts_interrupt_event());

    window_ = std::make_unique<FakeWindow>(gui_, *worker_);
    front_ = std::make_unique<FrontEnds>(*window_, front_tts_, front_sound_);

    speech_tap_ = std::thread([this] {
        for (;;) {
            SpeechRequest request = front_tts_.get();
            // During teardown nothing more goes to the worker. Blocking requests are marked
            // complete so that their waiters are released, and the Interrupt put by the destructor
            // ends the thread.
            if (stopping_) {
                if (auto* b = std::get_if<SpeakBlocking>(&request); b && b->completion_event) b->completion_event->set();
                if (std::holds_alternative<Interrupt>(request)) return;
                continue;
            }
            // Logging comes before the move, which empties the request. A test can thus see an
            // entry before the worker has the request.
            log_request(describe(request));
            worker_->tts_queue().put(std::move(request));
            ++forwarded_speech_;
        }
    });
    if (serve_sounds)
        sound_tap_ = std::thread([this] {
            for (;;) {
                SoundRequest request = front_sound_.get();
                if (std::holds_alternative<StopSoundManager>(request)) return;
                log_request(describe(request));
                manager_->handle_request(request);
            }
        });
}

FrontEndRig::~FrontEndRig() {
    // The order matters: the front-ends go while the taps still serve them, and stopping_ is set
    // before the Interrupt is put, or the tap would forward it and keep waiting. The manager goes
    // only after the sound tap, which calls it, has been joined.
    front_.reset();
    stopping_ = true;
    worker_->tts_interrupt_event().set();  // ends a long sound
    front_tts_.put(Interrupt{});
    speech_tap_.join();
    front_sound_.put(StopSoundManager{});
    if (sound_tap_.joinable()) sound_tap_.join();
    worker_->shutdown();
    gui_->drain();
    manager_.reset();
    std::filesystem::remove_all(dir_);
}

void FrontEndRig::log_request(std::string entry) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(entry));
}

std::vector<std::string> FrontEndRig::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> FrontEndRig::spoken() const {
    std::vector<std::string> out;
    for (const auto& call : log_->calls()) {
        const std::string& t = call.text;
        // With a 10-character start, "5", a 3-character middle, "hi" and a 4-character end, mid is
        // 11, body_at is 14 and the body length is 20 - 4 - 14 = 2, giving "[5] hi". Calls with
        // empty text are left out.
        if (t.starts_with(MARKUP_ENVELOPE_START) && t.ends_with(MARKUP_ENVELOPE_END)) {
            const std::size_t n_at = MARKUP_ENVELOPE_START.size();
            const std::size_t mid = t.find(MARKUP_ENVELOPE_MIDDLE, n_at);
            const std::size_t body_at = mid + MARKUP_ENVELOPE_MIDDLE.size();
            out.push_back("[" + t.substr(n_at, mid - n_at) + "] " +
                          t.substr(body_at, t.size() - MARKUP_ENVELOPE_END.size() - body_at));
        } else if (!t.empty()) {
            out.push_back(t);
        }
    }
    return out;
}

// Counts entries since the last clear(). A request counts once taken, even if it is still being
// served.
bool FrontEndRig::wait_for_requests(std::size_t n) {
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        if (requests().size() >= n) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

bool FrontEndRig::wait_until_quiet() {
    // Quiet twice in a row, so that a request between the tap and the
    // worker is not missed.
    const auto quiet = [&] {
        // Looks at speech only; sounds may still be playing.
        return front_tts_.empty() && worker_->tts_queue().empty() &&
               worker_->requests_done() >= forwarded_speech_.load() && !worker_->is_in_blocking_speak();
    };
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        if (quiet()) {
            std::this_thread::sleep_for(20ms);
            if (quiet()) return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// The two logs are emptied one after the other, so call this when quiet, or a request under way
// may leave its entry in just one. The forwarded count stays, since it is compared with the
// worker's own count.
void FrontEndRig::clear() {
    {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }
    log_->clear();
}

}  // namespace tolvan::front_test
