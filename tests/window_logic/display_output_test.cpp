// The output path: what reaches the screen, the speech worker and the sound
// manager (both real, taken requests read from the request trace) for each
// kind of text, in MODE 0 and MODE 1, blocking, non-blocking and on the GUI
// thread; and the merging of erase requests.
#include "console/logic/display_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/logic/output_screen.h"
#include "engine/interpreter.h"
#include "language/lang.h"
#include "platform/voice_record.h"
#include "speech/front_ends.h"
#include "speech/request_trace.h"
#include "speech/sound_manager.h"
#include "speech/speech_markup.h"
#include "speech/speech_worker.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Strings = std::vector<std::string>;

// Polls every 2 ms on the calling thread, so the predicate must do its own locking. The predicate
// is tried before the deadline is looked at, and a condition that comes true during the last sleep
// still counts as met.
template <class Pred>
bool wait_until(Pred pred, std::chrono::milliseconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    while (!pred()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A GUI thread: runs posted calls in order.
class FakeGui {
public:
    FakeGui() : thread_([this] { run(); }) {}
    // Calls posted before the stop still run, since the thread leaves its loop only when the queue
    // is empty. The flag is set under the mutex; otherwise the thread could test it, miss the
    // notification and sleep forever.
    ~FakeGui() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void post(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(fn));
        }
        cv_.notify_all();
    }
    // Waits until every call posted so far has run.
    bool drain() {
        // The flag is shared with the posted call, which may run after drain has given up. Called
        // on the GUI thread itself, drain would wait for a marker that can't run and would return
        // false at the limit.
        auto done = std::make_shared<std::atomic<bool>>(false);
        post([done] { *done = true; });
        return wait_until([&] { return done->load(); });
    }
    std::thread::id id() const { return thread_.get_id(); }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || !calls_.empty(); });
            // The wait ends on a stop or a new call, so an empty queue here means a stop.
            if (calls_.empty()) return;
            auto fn = std::move(calls_.front());
            calls_.pop_front();
            // The call runs without the lock, so it may post further calls itself. With the lock
            // held, post would deadlock on this mutex, which is not recursive.
            lock.unlock();
            fn();
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> calls_;
    bool stop_ = false;
    // Declared last, so that the mutex, the condition variable and the queue exist before the
    // thread starts to use them.
    std::thread thread_;
};

class NullSample : public MixerSample {};

// Sounds end as soon as they start; silences take their time in the manager.
class NullMixer : public Mixer {
public:
    int rate() const override { return 1000; }
    int channel_count() const override { return 8; }
    std::shared_ptr<MixerSample> load_wav(const std::string&) override { return std::make_shared<NullSample>(); }
    SampleArray to_array(const MixerSample&) override { return {1, std::vector<std::int16_t>(100)}; }
    std::shared_ptr<MixerSample> from_array(const SampleArray&) override { return std::make_shared<NullSample>(); }
    void set_volume(MixerSample&, double) override {}
    std::optional<int> play(const std::shared_ptr<MixerSample>&, bool) override { return 0; }
    bool is_busy(int) override { return false; }
    void stop_all() override {}
};

// What the worker posts goes to the same GUI queue as the screen changes. Draining that queue
// therefore also waits for callbacks the worker has already posted.
class WorkerSide : public SpeechHost {
public:
    explicit WorkerSide(FakeGui& gui) : gui_(gui) {}
    void post(std::function<void()> fn) override { gui_.post(std::move(fn)); }
    bool post_delayed(int, std::function<void()>) override { return false; }
    void post_notify(const std::string&) override {}
    VoiceSettings voice_settings() const override { return {}; }

private:
    FakeGui& gui_;
};

// The sound manager's wishes to interrupt or to speak become requests in the worker's own queue.
// The object keeps only a reference to that queue, so the worker must outlive it.
class SoundSide : public SoundHost {
public:
    explicit SoundSide(SpeechQueue& tts) : tts_(tts) {}
    std::filesystem::path sounds_directory() const override { return "/nonexistent"; }
    std::shared_ptr<const SoundSettings> sound_settings() const override { return settings_; }
    std::atomic<bool>& first_key_after_mode_change() override { return first_key_; }
    void interrupt_speech() override { tts_.put(Interrupt{}); }
    void speak(const std::string& text) override { tts_.put(SpeakPurge{SpeechPayload(text), {}}); }
    void notify(const std::string&) override {}

private:
    SpeechQueue& tts_;
    std::shared_ptr<const SoundSettings> settings_ = std::make_shared<const SoundSettings>();
    std::atomic<bool> first_key_{false};
};

// The main window as the output path sees it, with the screen kept by the
// screen model on the GUI thread.
class FakeWindow : public DisplayOutputHost, public FrontEndHost {
public:
    FakeWindow(FakeGui& gui, const SpeechWorker& worker) : gui_(gui), worker_(worker) {}

    // Both interfaces post the same way.
    void post(std::function<void()> fn) override { gui_.post(std::move(fn)); }

    void flush_lprint_buffer() override { log("flush"); }
    void post_append(std::string text) override {
        // The call is logged at once on the calling thread, but the screen changes later on the
        // GUI thread. A test can read calls() directly and must drain the GUI before it reads
        // screen().
        log("append");
        // Reading and writing the screen take the lock separately, so an append is not one atomic
        // step. This holds together because posted changes run one after another on the GUI
        // thread, and tests set the screen directly only when no change is waiting.
        gui_.post([this, text] { set_screen(screen_append(screen(), text)); });
    }
    void post_insert(std::string text, std::int64_t row, std::int64_t col) override {
        log("insert");
        gui_.post([this, text, row, col] {
            set_screen(screen_insert_at(screen(), text, static_cast<std::size_t>(row), static_cast<std::size_t>(col)));
        });
    }
    void clear_output() override {
        ++clears;
        set_screen("");
    }
    std::int64_t output_mode() const override { return mode.load(); }
    // The output path asks this to choose between waiting for the speech and returning at once.
    // The answer depends on the calling thread, so tests of the second way must post their call to
    // the FakeGui.
    bool on_gui_thread() const override { return std::this_thread::get_id() == gui_.id(); }

    void append_message(const std::string& text) override { set_screen(screen_append_message(screen(), text)); }
    void process_pending_gui_events() override {}
    // The output path can read this pitch and change it through the setter below, so a test that
    // needs a known pitch has to set it first.
    std::optional<std::int64_t> interpreter_pitch_period() const override { return interpreter_pitch.load(); }
    void set_interpreter_pitch_period(std::int64_t p) override { interpreter_pitch = p; }
    std::optional<double> settings_pitch() const override { return worker_.current_pitch_value(); }

    std::string screen() const {
        std::lock_guard lock(mutex_);
        return screen_;
    }
    void set_screen(std::string s) {
        std::lock_guard lock(mutex_);
        screen_ = std::move(s);
    }
    Strings calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clear_calls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    std::atomic<std::int64_t> mode{0};
    std::atomic<std::int64_t> interpreter_pitch{56};
    std::atomic<int> clears{0};

private:
    void log(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    FakeGui& gui_;
    const SpeechWorker& worker_;
    mutable std::mutex mutex_;
    std::string screen_;
    Strings calls_;
};

// The real speech worker (recording voice) and sound manager behind the
// window's front-ends and output path. Nothing is served until start().
class OutputRig {
public:
    // Members are built in the order of their declaration, not of this list. The worker comes
    // before the parts that hold its queue or its interrupt event, and the two queues before the
    // front-ends and the output path.
    OutputRig()
        : worker_(std::make_shared<WorkerSide>(gui_), recording_platform(voice_log_)),
          sound_side_(worker_.tts_queue()),
          manager_(mixer_, sound_side_, sound_queue_, worker_.tts_interrupt_event()),
          window_(gui_, worker_),
          front_(window_, worker_.tts_queue(), sound_queue_),
          output_(window_, front_, worker_.tts_queue()) {
        listener_ = request_trace_add_listener([this](const TraceEntry& e) {
            // Entries from the screen are left out, so that the requests compared in the tests are
            // only those for speech and sound. The lock is needed because the tests read the list
            // while requests are being taken on other threads.
            if (e.source == "screen") return;
            std::lock_guard lock(mutex_);
            requests_.push_back(e.request);
        });
    }
    // The listener goes first, because it writes into this object. The workers are stopped before
    // the last drain, so that the calls they posted still run while the window exists. Without the
    // drain, a waiting call could reach the window after its destruction, since the GUI thread
    // ends later than the window does.
    ~OutputRig() {
        listener_.reset();
        worker_.tts_interrupt_event().set();
        manager_.stop();
        worker_.shutdown();
        gui_.drain();
    }

    void start() {
        worker_.start();
        manager_.start();
    }

    DisplayOutput& output() { return output_; }
    FakeWindow& window() { return window_; }
    FakeGui& gui() { return gui_; }
    SpeechWorker& worker() { return worker_; }
    SoundQueue& sound_queue() { return sound_queue_; }

    Strings requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The voice log is not emptied, so voice_texts() grows over the whole test. The window's lock
    // is taken inside this one; the window never takes them the other way round.
    void clear() {
        std::lock_guard lock(mutex_);
        requests_.clear();
        window_.clear_calls();
    }
    // Nothing put but not taken, nothing being spoken.
    bool idle() {
        return worker_.tts_queue().empty() && sound_queue_.empty() && !worker_.is_in_blocking_speak() &&
               worker_.requests_done() == worker_.requests_taken();
    }

    // What the voice was given, in order.
    Strings voice_texts() const {
        Strings out;
        // Calls to the voice that carry no text are skipped, so the result holds spoken texts
        // only.
        for (const auto& call : voice_log_->calls())
            if (!call.text.empty()) out.push_back(call.text);
        return out;
    }

private:
    // Returns a factory that hands over one recording platform and gives the caller its log. The
    // platform can only be moved, so it sits behind a shared pointer, which keeps the lambda
    // copyable. The factory works once: a second call would return a null pointer.
    static SpeechWorker::PlatformFactory recording_platform(std::shared_ptr<RecordingLog>& log) {
        auto platform = std::make_shared<std::unique_ptr<SpeechPlatform>>();
        auto recording = std::make_unique<RecordingSpeechPlatform>(RecordingOptions{});
        // The log must be fetched before the next line moves the platform away and leaves the
        // pointer null.
        log = recording->log();
        *platform = std::move(recording);
        return [platform] { return std::move(*platform); };
    }

    // Must stay before worker_: the log is assigned while the worker is being constructed.
    // Declared later, it would be initialized after that and become null again.
    std::shared_ptr<RecordingLog> voice_log_;
    FakeGui gui_;
    NullMixer mixer_;
    SpeechWorker worker_;
    SoundQueue sound_queue_;
    SoundSide sound_side_;
    SoundManager manager_;
    FakeWindow window_;
    FrontEnds front_;
    DisplayOutput output_;
    mutable std::mutex mutex_;
    Strings requests_;
    // The handle comes last, so the list and the mutex its listener uses are ready before it is
    // registered.
    TraceListenerHandle listener_;
};

// Both workers run from the start, because display_output called outside the GUI thread returns
// only after its speech has been served.
class DisplayOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_language("en");
        rig_.start();
    }
    OutputRig rig_;
};

// The body must be escaped already, with its breaks in place; the tests write it out that way to
// show who did the escaping.
std::string envelope(const std::string& body) { return markup_envelope(0, body); }

// The requests are in the text form of the trace. In "SPEAK_BLOCKING@56 Hello, world" the number
// after the sign is the pitch period, and the text follows it.
struct ShowSpeakCase {
    const char* name;
    std::string text;
    bool add_newline;
    std::int64_t mode;
    std::string screen;  // on an empty screen
    Strings requests;    // as taken by the workers, in order
};

TEST_F(DisplayOutputTest, ShowsThenSpeaksEachKindOfTextAndReturnsWhenSpoken) {
    const std::string brk = "<break time=\"250ms\"/>";
    // A text is split at its sequences: "A!%E2B" shows "AB" but gives three requests, A, the click
    // and B. Blanks are ignored when punctuation is judged, so ". , ." counts as three marks and
    // is a pause, while four full stops give nothing. A semicolon makes the output path build
    // markup itself and escape the parts, whereas "a&b<c>" is passed on raw for the worker to
    // escape.
    const std::vector<ShowSpeakCase> cases = {
        {"empty text shows an empty line", "", true, 0, "\n", {}},
        {"empty text without line feed changes nothing", "", false, 0, "", {}},
        {"blanks are shown, not spoken", "   ", true, 0, "   \n", {}},
        {"one full stop is a pause", ".", true, 0, ".\n", {"SOUND /250/5"}},
        {"blanks inside punctuation do not count", ". , .", true, 0, ". , .\n", {"SOUND /250/5"}},
        {"four full stops clean to nothing", "....", true, 0, "....\n", {}},
        {"punctuation runs at the ends are not spoken", "Hello, world!", true, 0, "Hello, world!\n",
         {"SPEAK_BLOCKING@56 Hello, world"}},
        {"semicolons become breaks", "A; B ;C", true, 0, "A; B ;C\n",
         {"SPEAK_BLOCKING@56 " + envelope("A" + brk + "B" + brk + "C")}},
        {"semicolon parts are escaped here", "x&y; <z>", false, 0, "x&y; <z>",
         {"SPEAK_BLOCKING@56 " + envelope("x&amp;y" + brk + "&lt;z&gt;")}},
        {"plain text goes unescaped to the worker", "a&b<c>", true, 0, "a&b<c>\n", {"SPEAK_BLOCKING@56 a&b<c>"}},
        {"sequences are shown removed and carried out in order", "A!%E2B", true, 0, "AB\n",
         {"SPEAK_BLOCKING@56 A", "CLICK 2@56", "SPEAK_BLOCKING@56 B"}},
        {"a pitch sequence changes the pitch of what follows", "lo!%P100hi", true, 0, "lohi\n",
         {"SPEAK_BLOCKING@56 lo", "SPEAK_BLOCKING@100 hi"}},
        {"only sequences: an empty line, commands run", "!%E3", true, 0, "\n", {"CLICK 3@56"}},
        {"'!%' without a letter is one text segment", "50!%", true, 0, "50!%\n", {"SPEAK_BLOCKING@56 50!%"}},
        {"MODE 1 shows only", "Hello!%E2", true, 1, "Hello\n", {}},
        {"MODE 1 plays no pause either", ".", true, 1, ".\n", {}},
    };
    // Each case starts from the same state. The pitch is reset too, as the case with "!%P100" may
    // leave another one behind for the next.
    for (const auto& c : cases) {
        rig_.clear();
        rig_.window().set_screen("");
        rig_.window().mode = c.mode;
        rig_.window().interpreter_pitch = 56;
        std::atomic<int> called{0};
        rig_.output().display_output(c.text, c.add_newline, 56, false, [&] { ++called; });
        // Returned when spoken: every request has been taken already.
        EXPECT_EQ(rig_.requests(), c.requests) << c.name;
        ASSERT_TRUE(wait_until([&] { return rig_.idle(); })) << c.name;
        EXPECT_EQ(rig_.requests(), c.requests) << c.name;
        // The append and the callback run as posted calls, so the screen and the counter are read
        // only after the GUI queue has been drained.
        ASSERT_TRUE(rig_.gui().drain());
        EXPECT_EQ(rig_.window().screen(), c.screen) << c.name;
        EXPECT_EQ(called.load(), 1) << c.name;
        // The flush comes before the append in every case, even for an empty text without a line
        // feed, which leaves the screen unchanged.
        EXPECT_EQ(rig_.window().calls(), (Strings{"flush", "append"})) << c.name;
    }
}

TEST_F(DisplayOutputTest, TheVoiceGetsEveryTextEscapedExactlyOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a&b<c>", "a&amp;b&lt;c&gt;"},                                  // escaped by the worker
        {"x&y; <z>", "x&amp;y<break time=\"250ms\"/>&lt;z&gt;"},       // escaped here
        {"!%P56&;&", "&amp;<break time=\"250ms\"/>&amp;"},              // on the walk too
    };
    for (const auto& [text, body] : cases) {
        // The voice log still holds the texts of earlier rows, so growth by exactly one is
        // checked. Without that, back() could return the previous row's text.
        const std::size_t before = rig_.voice_texts().size();
        rig_.output().display_output(text, true, 56, false, {});
        // No wait is needed: the call returns once the text has been spoken.
        const Strings texts = rig_.voice_texts();
        ASSERT_EQ(texts.size(), before + 1) << text;
        EXPECT_EQ(texts.back(), envelope(body)) << text;
    }
}

TEST_F(DisplayOutputTest, PositionedOutputNeedsBothRowAndColumn) {
    rig_.window().set_screen("0123456789\nabc");
    // Row and column count from 0, and the text overwrites: "XY" at column 3 replaces "34" and
    // gives "012XY56789". In the next call the column is missing, so the row is ignored as well
    // and "Z" goes to the end.
    rig_.output().display_output("XY", false, 56, false, {}, 0, 3);
    rig_.output().display_output("Z", false, 56, false, {}, 1, std::nullopt);
    ASSERT_TRUE(rig_.gui().drain());
    EXPECT_EQ(rig_.window().screen(), "012XY56789\nabcZ");
    EXPECT_EQ(rig_.window().calls(), (Strings{"flush", "insert", "flush", "append"}));
}

TEST_F(DisplayOutputTest, TheInterpretersOptionsCarryLineFeedPitchAndPosition) {
    rig_.window().set_screen("abc");
    OutputOptions at_cursor;
    at_cursor.add_newline = false;
    at_cursor.pitch_period = 90;
    at_cursor.cursor_row = 0;
    at_cursor.cursor_col = 1;
    // "XY" at row 0, column 1 turns "abc" into "aXY" with no line feed and is spoken at pitch 90.
    // The default options that follow append "4" with a line feed at pitch 56, so the screen ends
    // as "aXY4".
    rig_.output().display_output("XY", at_cursor);
    rig_.output().display_output("4", OutputOptions{});
    ASSERT_TRUE(rig_.gui().drain());
    EXPECT_EQ(rig_.window().screen(), "aXY4\n");
    EXPECT_EQ(rig_.requests(), (Strings{"SPEAK_BLOCKING@90 XY", "SPEAK_BLOCKING@56 4"}));
}

TEST_F(DisplayOutputTest, NonblockingSpeaksPurgeSpeechWithoutSequencesAlsoInMode1) {
    rig_.window().mode = 1;
    std::atomic<int> called{0};
    std::atomic<std::size_t> taken_at_callback{0};
    // The non-blocking way removes the sequence and sends the whole text as one purge request,
    // without a click and without the given pitch of 90. MODE 1, which silences the blocking way,
    // has no effect on it.
    rig_.output().display_output("Hi!%E2 there", true, 90, true, [&] {
        // The count is stored before the counter is raised, so once the test sees called at 1 the
        // count is already there.
        taken_at_callback = rig_.requests().size();
        ++called;
    });
    ASSERT_TRUE(wait_until([&] { return called.load() == 1; }));
    ASSERT_TRUE(wait_until([&] { return rig_.idle(); }));
    EXPECT_EQ(rig_.requests(), Strings{"SPEAK_PURGE Hi there"});
    EXPECT_EQ(taken_at_callback.load(), 1u);  // the worker posts it once speaking
    ASSERT_TRUE(rig_.gui().drain());
    EXPECT_EQ(rig_.window().screen(), "Hi there\n");
}

TEST_F(DisplayOutputTest, TwoEraseRequestsBeforeTheGuiRunsClearOnce) {
    rig_.window().set_screen("old");
    // Hold the GUI thread so that both requests come before the clear runs.
    std::atomic<bool> release{false};
    // The wait has the usual limit of 5 seconds, so the GUI thread is let go even if the release
    // never comes.
    rig_.gui().post([&] { wait_until([&] { return release.load(); }); });
    rig_.output().erase_output();
    rig_.output().erase_output();
    // The mark stays set from the first request until the clear has run. The second request finds
    // it set and posts nothing, which is why two requests end in one clear.
    EXPECT_TRUE(rig_.output().erase_pending());
    release = true;
    ASSERT_TRUE(rig_.gui().drain());
    EXPECT_EQ(rig_.window().clears.load(), 1);
    EXPECT_FALSE(rig_.output().erase_pending());
    EXPECT_EQ(rig_.window().screen(), "");
    // Once it has run, the next request gets a clear of its own.
    rig_.output().erase_output();
    ASSERT_TRUE(rig_.gui().drain());
    EXPECT_EQ(rig_.window().clears.load(), 2);
}

// Nothing is served before start(): a call that waited for its speech would
// never return.
class DisplayOutputOnGuiThreadTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    // The rig is not started, so requests stay in their queues and the tests can count them.
    OutputRig rig_;
};

// The two counts are what a case adds to its queue. The test sums them up, since nothing is taken
// out: the speech queue holds 1, 1 and then 3 requests, the sound queue 0, 1 and then 2.
struct GuiCase {
    const char* name;
    std::string text;
    std::size_t speech_queued;
    std::size_t sounds_queued;
    Strings requests;
};

TEST_F(DisplayOutputOnGuiThreadTest, QueuesTheSameRequestsReturnsAtOnceAndCallsBackAfterTheSpeech) {
    const std::vector<GuiCase> cases = {
        {"plain text", "Ready", 1, 0, {"SPEAK_BLOCKING@56 Ready"}},
        {"a punctuation pause", "!", 0, 1, {"SOUND /250/5"}},
        {"sequences", "A!%E2B", 2, 1, {"SPEAK_BLOCKING@56 A", "CLICK 2@56", "SPEAK_BLOCKING@56 B"}},
    };
    std::vector<std::shared_ptr<std::atomic<int>>> calls;
    std::size_t speech = 0;
    std::size_t sounds = 0;
    for (const auto& c : cases) {
        // The counter is shared, because the callback can come long after this turn of the loop is
        // over. The posted call copies the pointer for the same reason, while the text and the
        // returned flag may be references, as the test waits for the call to finish.
        auto called = std::make_shared<std::atomic<int>>(0);
        calls.push_back(called);
        std::atomic<bool> returned{false};
        rig_.gui().post([&, called] {
            rig_.output().display_output(c.text, true, 56, false, [called] { ++*called; });
            returned = true;
        });
        // With no worker running, a call that waited for its speech would never set the flag;
        // reaching this point in time shows that it returned at once.
        ASSERT_TRUE(wait_until([&] { return returned.load(); })) << c.name;
        speech += c.speech_queued;
        sounds += c.sounds_queued;
        EXPECT_EQ(rig_.worker().tts_queue().size(), speech) << c.name;
        EXPECT_EQ(rig_.sound_queue().size(), sounds) << c.name;
    }
    ASSERT_TRUE(rig_.gui().drain());
    // Nothing has been spoken yet (the pause alone may give up after 0.3 s).
    EXPECT_EQ(calls[0]->load(), 0);
    EXPECT_EQ(calls[2]->load(), 0);

    // The queued requests are served from here on, and each callback must come exactly once.
    rig_.start();
    for (const auto& called : calls) EXPECT_TRUE(wait_until([&] { return called->load() == 1; }));
    ASSERT_TRUE(wait_until([&] { return rig_.idle(); }));
    // Speech in the order queued; the sounds are not held back behind it.
    Strings speech_taken;
    Strings sounds_taken;
    // Speech and sounds are served by two workers, so their order relative to each other is not
    // fixed. Splitting the trace by its first word leaves two lists whose own order is fixed.
    for (const auto& r : rig_.requests()) (r.starts_with("SPEAK") ? speech_taken : sounds_taken).push_back(r);
    EXPECT_EQ(speech_taken, (Strings{"SPEAK_BLOCKING@56 Ready", "SPEAK_BLOCKING@56 A", "SPEAK_BLOCKING@56 B"}));
    EXPECT_EQ(sounds_taken, (Strings{"SOUND /250/5", "CLICK 2@56"}));
}

TEST_F(DisplayOutputOnGuiThreadTest, MessagesInMode1AndBlankTextsCallBackAtOnce) {
    rig_.window().mode = 1;
    std::atomic<int> called{0};
    // Neither call has any speech to wait for, the first because of MODE 1 and the second because
    // its text is blank. Both callbacks must come although no worker has been started.
    rig_.gui().post([&] {
        rig_.output().display_output("Ready", true, 56, false, [&] { ++called; });
        rig_.output().display_output("  ", true, 56, false, [&] { ++called; });
    });
    ASSERT_TRUE(wait_until([&] { return called.load() == 2; }));
    // The callbacks alone would not show that nothing was said; a request wrongly queued would
    // still be lying here.
    EXPECT_TRUE(rig_.worker().tts_queue().empty());
}

}  // namespace
}  // namespace tolvan
