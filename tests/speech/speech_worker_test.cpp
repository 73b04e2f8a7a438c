/*
 * Drives the speech worker through its request queue with a recording voice and a fake window,
 * then reads back what was spoken and with which flags, volume, rate and voice. A test sets its
 * options first, starts the worker, puts requests, and waits on an event or on sync() before it
 * looks at the log. The faults and the window's program speech state are shared with the running
 * worker, so a test can switch them while a request is being served. A delay per character makes
 * speech long enough for a cut to be told from a natural end.
 */
#include "speech/speech_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "language/lang.h"
#include "language/support/built_catalogs.h"
#include "platform/voice_simple_token.h"
#include "speech/speech_markup.h"
#include "speech/support/speech_fakes.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using speech_test::FakeGuiHost;
using speech_test::FaultyPlatform;
using speech_test::VoiceFaults;

std::string envelope(int absmiddle, const std::string& body) { return markup_envelope(absmiddle, body); }

// Owns the worker and everything it talks to. Options must be set before start(), since the
// platform is built from them when the worker starts; faults_ and host_ can be changed later
// because the worker's side shares the same objects.
class SpeechWorkerTest : public testing::Test {
protected:
    void SetUp() override { set_language("en"); }

    void TearDown() override {
        // A test that has already shut its worker down resets the pointer, because the sync()
        // below needs a worker that still serves requests.
        if (!worker_) return;
        // The faults and the critical section are lifted before the last sync(), so that requests
        // a test left behind can still be served and the two counters can meet.
        faults_->fail_speak = false;
        faults_->never_speaks = false;
        worker_->tts_end_critical();
        sync();
        // Every request taken is marked done once (the last one just after its event).
        EXPECT_TRUE(wait_until([&] { return worker_->requests_taken() == worker_->requests_done(); }, 1s));
        EXPECT_EQ(worker_->requests_taken(), worker_->requests_done());
        worker_->shutdown();
    }

    void make_worker() {
        worker_ = std::make_unique<SpeechWorker>(host_, [this]() -> std::unique_ptr<SpeechPlatform> {
            auto platform = std::make_unique<FaultyPlatform>(options_, faults_);
            // The log exists only once the worker has called this factory. calls() and the helpers
            // built on it dereference log_, so they may be used only after a request has been
            // served, which start() ensures through sync().
            log_ = platform->log();
            return platform;
        });
    }

    void start() {
        if (!worker_) make_worker();
        worker_->start();
        sync();
    }

    SpeechQueue& queue() { return worker_->tts_queue(); }

    // Waits until every request put so far has been served and its posted calls have run.
    void sync() {
        // A blocking request without text completes in its turn but hands nothing to the voice, so
        // syncing adds no entry to the log that the tests count. It is the window's own speech,
        // though, and may be served before a program line that is still waiting.
        auto done = std::make_shared<Event>();
        queue().put(SpeakBlocking{std::nullopt, 56, done});
        ASSERT_TRUE(done->wait_for(10s));
        // The event only shows that the worker is done; callbacks and notices it posted to the
        // window still have to run before a test can look at them.
        host_->drain();
    }

    // Puts a blocking speech and waits for its completion event.
    void speak_blocking(SpeechPayload text, double pitch_period = 56) {
        auto done = std::make_shared<Event>();
        queue().put(SpeakBlocking{std::move(text), pitch_period, done});
        // A failed ASSERT_TRUE leaves this helper only, and the calling test goes on with its next
        // line.
        ASSERT_TRUE(done->wait_for(10s));
    }

    std::vector<RecordedSpeak> calls() const { return log_->calls(); }
    // The texts handed to the voice, purges (empty texts) left out.
    std::vector<std::string> spoken() const {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (!c.text.empty()) out.push_back(c.text);
        return out;
    }
    int purges() const {
        const auto all = calls();
        // A purge is recorded as an empty text with flags 2. An envelope around nothing is not an
        // empty text, so it counts as speech in spoken() and not as a purge here.
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const RecordedSpeak& c) { return c.text.empty() && c.flags == 2; }));
    }
    RecordedSpeak last_call() const {
        const auto all = calls();
        // With nothing recorded this gives a default record, so that a comparison fails cleanly
        // where back() on an empty vector would be undefined.
        return all.empty() ? RecordedSpeak{} : all.back();
    }
    bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The condition is tried before the deadline is looked at, so one that already holds
        // succeeds at once, whatever the timeout.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    std::shared_ptr<FakeGuiHost> host_ = std::make_shared<FakeGuiHost>();
    std::shared_ptr<VoiceFaults> faults_ = std::make_shared<VoiceFaults>();
    RecordingOptions options_;
    std::shared_ptr<RecordingLog> log_;
    // Declared last and therefore destroyed first, while the host, the faults and the options that
    // its factory reads through this fixture are still there.
    std::unique_ptr<SpeechWorker> worker_;
};

// ---- start-up, loop and critical section

TEST_F(SpeechWorkerTest, RequestPutBeforeStartIsServedAfterStartUp) {
    // The window's settings and the queued ones differ in rate, pitch and volume, so the record
    // shows which were in force. The queued ones win: rate 15 is spoken as 15 - 10 = 5, pitch 20
    // gives (10 - 20) / 2 = -5 in the envelope, and the volume is 50, not 80.
    host_->set_voice_settings({true, std::nullopt, 10.0, 10.0, 80.0});
    make_worker();
    // Voices and pitch are known only after start-up, yet the queue already takes requests and
    // keeps their order.
    EXPECT_TRUE(worker_->voice_list().available_voices.empty());
    EXPECT_FALSE(worker_->current_pitch_value().has_value());
    VoiceSettings applied{true, std::string("record:cs"), 15.0, 20.0, 50.0};
    queue().put(ApplySettings{applied});
    auto done = std::make_shared<Event>();
    queue().put(SpeakBlocking{SpeechPayload("hi"), 56, done});
    worker_->start();
    ASSERT_TRUE(done->wait_for(5s));
    const auto call = last_call();
    EXPECT_EQ(call.text, envelope(-5, "hi"));
    EXPECT_EQ(call.volume, 50);
    EXPECT_EQ(call.rate, 5);
    EXPECT_EQ(call.voice, "record:cs");
    EXPECT_EQ(worker_->voice_list().available_voice_ids,
              (std::vector<std::string>{"record:en", "record:cs", "record:sk", "record:es"}));
    EXPECT_EQ(worker_->backend_name(), "record");
}

TEST_F(SpeechWorkerTest, InterruptPurgesOnlyOutsideTheCriticalSection) {
    start();
    worker_->tts_begin_critical();
    // An interrupt that meets the critical section is dropped, not postponed: after the section
    // only the second one shows, and the count is 1.
    queue().put(Interrupt{});
    sync();
    EXPECT_EQ(purges(), 0);
    worker_->tts_end_critical();
    queue().put(Interrupt{});
    sync();
    EXPECT_EQ(purges(), 1);
}

TEST_F(SpeechWorkerTest, PurgeSpeechWaitsOutTheCriticalSectionInOrder) {
    start();
    auto marker = std::make_shared<std::atomic<bool>>(false);
    worker_->attach_last_char_interrupted(marker);
    worker_->tts_begin_critical();
    queue().put(SpeakPurge{SpeechPayload("one"), {}});
    queue().put(SpeakPurge{SpeechPayload("two"), {}});
    // Blocking speech is not held back by the section, so "three" is spoken ahead of the two
    // purges put before it. The marker stays false until a postponed purge really reaches the
    // voice.
    speak_blocking("three");
    // Both purges come back by delayed calls while the section lasts.
    ASSERT_TRUE(wait_until([&] { return host_->delayed_posts.load() >= 2; }));
    EXPECT_EQ(spoken(), std::vector<std::string>{envelope(0, "three")});
    EXPECT_FALSE(marker->load());
    worker_->tts_end_critical();
    ASSERT_TRUE(wait_until([&] { return spoken().size() == 3; }));
    EXPECT_EQ(spoken(), (std::vector<std::string>{envelope(0, "three"), envelope(0, "one"), envelope(0, "two")}));
    EXPECT_TRUE(marker->load());
}

TEST_F(SpeechWorkerTest, PostponedPurgeComesBackWithoutDelayedCalls) {
    start();
    // The window now refuses delayed calls, which is the way a postponed purge otherwise returns.
    // The request must still survive until the section ends, and the count of delayed posts at the
    // end shows that no such call was used.
    host_->delayed_ok = false;
    worker_->tts_begin_critical();
    queue().put(SpeakPurge{SpeechPayload("later"), {}});
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(spoken().empty());
    worker_->tts_end_critical();
    ASSERT_TRUE(wait_until([&] { return spoken().size() == 1; }));
    EXPECT_EQ(host_->delayed_posts.load(), 0);
}

TEST_F(SpeechWorkerTest, NoVoiceFallsBackToSilenceWithOneNotice) {
    worker_ = std::make_unique<SpeechWorker>(host_, []() -> std::unique_ptr<SpeechPlatform> {
        throw SpeechError("no audio device");
    });
    worker_->start();
    // Both events must be set although nothing can be heard, otherwise callers would wait forever.
    // Two requests also show that the notice belongs to the start and is not repeated for each
    // speech.
    speak_blocking("still finished");
    speak_blocking("and again");
    host_->drain();
    EXPECT_EQ(host_->notices(),
              std::vector<std::string>{"ERROR: Speech output could not be started: no audio device"});
    EXPECT_EQ(worker_->backend_name(), "null");
}

VoiceTokenPtr voice_of(const char* id, const char* language) {
    // The id doubles as the display name. Language may list several codes separated by semicolons,
    // as in "409;41B", and one matching code is enough for the voice to count as one of that
    // language.
    return std::make_shared<SimpleVoiceToken>(
        id, id, std::map<std::string, std::string, std::less<>>{{"Name", id}, {"Language", language}});
}

// No installed voice speaks the interface language: the worker says so
// once, in that language, on a line of its own, and still speaks.
TEST_F(SpeechWorkerTest, AMissingVoiceOfTheInterfaceLanguageIsToldOnce) {
    // Checked before the locale directory is changed, so a failure here leaves the process-wide
    // setting as it was.
    ASSERT_FALSE(test::built_locales_dir().empty()) << "msgfmt could not compile the catalogs";
    const std::string saved_dir = get_locale_dir();
    set_locale_dir_for_tests(test::built_locales_dir().string());
    struct Case {
        const char* lang;
        std::vector<VoiceTokenPtr> tokens;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        {"cs", {voice_of("en", "409"), voice_of("de", "407")},
         {"Pro jazyk rozhraní není nainstalován žádný hlas: texty čte hlas jiného jazyka.\n"}},
        {"es", {voice_of("en", "409"), voice_of("cs", "405")},
         {"No hay ninguna voz instalada para el idioma de la interfaz: los textos los lee una voz de otro idioma.\n"}},
        {"sk", {voice_of("en", "409")},
         {"Pre jazyk rozhrania nie je nainštalovaný žiadny hlas: texty číta hlas iného jazyka.\n"}},
        // A voice of the language anywhere in the list: nothing to tell.
        {"cs", {voice_of("en", "409"), voice_of("cs", "405")}, {}},
        {"sk", {voice_of("en-sk", "409;41B")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        set_language(c.lang);
        // The old worker goes before its host and options are replaced. start() builds a worker
        // only when there is none, so the reset is also what makes the new tokens take effect.
        if (worker_) worker_->shutdown();
        worker_.reset();
        host_ = std::make_shared<FakeGuiHost>();
        host_->set_interface_language(c.lang);
        options_.tokens = c.tokens;
        make_worker();
        start();
        speak_blocking("Ahoj");
        host_->drain();
        EXPECT_EQ(host_->notices(), c.notices);
        ASSERT_FALSE(spoken().empty());
        EXPECT_EQ(spoken().back(), envelope(0, "Ahoj")) << "the worker still speaks";
    }
    set_locale_dir_for_tests(saved_dir);
    set_language("en");
}

// Without speech at all the start's error says it; no notice of a voice
// follows it.
TEST_F(SpeechWorkerTest, NoVoiceNoticeWhenSpeechCouldNotStart) {
    // A language is set here so that a notice about a missing voice could arise as well; the exact
    // list below shows that the start's error stands alone.
    host_->set_interface_language("cs");
    worker_ = std::make_unique<SpeechWorker>(host_, []() -> std::unique_ptr<SpeechPlatform> {
        throw SpeechError("no voice data");
    });
    worker_->start();
    speak_blocking("x");
    host_->drain();
    EXPECT_EQ(host_->notices(), std::vector<std::string>{"ERROR: Speech output could not be started: no voice data"});
}

// The silent backend starts as the recorded one does: the same voices, and
// no notice of a missing one.
TEST_F(SpeechWorkerTest, TheNullBackendStartsAsTheRecordedOne) {
    std::vector<VoiceList> lists;
    // The recorded run comes first and its list is the measure for the silent one. Its four voices
    // include a Czech one, so the interface language "cs" gives neither backend a reason for a
    // notice.
    for (const char* backend : {"record:", "null"}) {
        SCOPED_TRACE(backend);
        if (worker_) worker_->shutdown();
        worker_.reset();
        host_ = std::make_shared<FakeGuiHost>();
        host_->set_interface_language("cs");
        worker_ = std::make_unique<SpeechWorker>(host_, [backend] { return make_speech_platform(backend); });
        worker_->start();
        speak_blocking("Ahoj");
        host_->drain();
        EXPECT_EQ(host_->notices(), std::vector<std::string>{});
        lists.push_back(worker_->voice_list());
    }
    EXPECT_EQ(lists[0].available_voice_ids.size(), 4u);
    EXPECT_EQ(lists[1].available_voice_ids, lists[0].available_voice_ids);
    EXPECT_EQ(lists[1].available_voices, lists[0].available_voices);
}

TEST_F(SpeechWorkerTest, ShutdownFinishesEveryWaitingRequest) {
    options_.ms_per_char = 20;
    start();
    auto first = std::make_shared<Event>();
    auto second = std::make_shared<Event>();
    queue().put(SpeakBlocking{SpeechPayload("a long text that takes a while"), 56, first});
    queue().put(SpeakBlocking{SpeechPayload("never served"), 56, second});
    // The first request must be under way before the stop, so that one request is cut in the
    // middle and the other is still waiting. At 20 ms a character its 30 characters last some 600
    // ms, which leaves time for that.
    ASSERT_TRUE(wait_until([&] { return worker_->is_in_blocking_speak(); }));
    worker_->tts_thread_stop_event().set();  // the close's first phase: stop, then cut the speech
    worker_->tts_interrupt_event().set();
    worker_->shutdown();
    EXPECT_TRUE(first->wait_for(2s));
    // No wait here: by the time shutdown() returns, the request that was never served must already
    // be finished. One spoken text in the log shows that it was finished without being said.
    EXPECT_TRUE(second->is_set());
    EXPECT_EQ(spoken().size(), 1u);
    // Makes TearDown return early, since a worker that is shut down could not serve its sync().
    worker_.reset();
}

TEST_F(SpeechWorkerTest, InitialSettingsComeFromTheWindowSettings) {
    // The voice can be given by its display name as well as by its id. Rate 0 becomes 0 - 10 =
    // -10, and pitch 0 becomes (10 - 0) / 2 = 5 at pitch period 56.
    host_->set_voice_settings({true, std::string("Recorded Slovak"), 0.0, 0.0, 30.0});
    start();
    EXPECT_EQ(worker_->current_pitch_value(), 0.0);
    EXPECT_EQ(worker_->pitch_period_to_absmiddle(56), 5);
    speak_blocking("x");
    EXPECT_EQ(last_call().volume, 30);
    EXPECT_EQ(last_call().rate, -10);
    EXPECT_EQ(last_call().voice, "record:sk");
}

TEST_F(SpeechWorkerTest, BadInitialSettingsAreReported) {
    host_->set_voice_settings({true, std::nullopt, 10.0, 10.0, 250.0});
    start();
    EXPECT_EQ(host_->notices(),
              std::vector<std::string>{"ERROR: SAPI speaker initial setup failed: volume out of range"});
}

// ---- handle speech

TEST_F(SpeechWorkerTest, HandleSpeechSpeaksThePayloadUnchanged) {
    start();
    struct Case {
        SpeechPayload payload;
        int flags;
    };
    // This request hands the text over raw: no envelope, no escaping of "<" or "&", and an empty
    // text is still spoken. The flags alone tell the two kinds apart, 11 for a payload marked as
    // markup and 19 for plain text.
    const std::vector<Case> cases{
        {SpeechPayload("a<b & c"), 19},
        {SpeechPayload("<speak>x</speak>", true), 11},
        {SpeechPayload("y<z", false), 19},
        {SpeechPayload(""), 19},
    };
    for (const auto& c : cases) {
        // The start callback writes to these locals by reference, on the window's thread. Waiting
        // for done and then syncing lets the posted calls run before the locals go out of scope.
        std::atomic<unsigned long> started{0};
        std::atomic<std::thread::id> started_thread{};
        auto done = std::make_shared<Event>();
        queue().put(SpeakPurgeWithHandle{c.payload,
                                         [&](unsigned long stream) {
                                             started_thread = std::this_thread::get_id();
                                             started = stream;
                                         },
                                         [done] { done->set(); }});
        ASSERT_TRUE(done->wait_for(5s)) << c.payload.text;
        sync();
        const auto all = calls();
        // Searched from the end and past the purges, because the speech itself need not be the
        // last entry in the log.
        const auto it = std::find_if(all.rbegin(), all.rend(), [&](const RecordedSpeak& r) { return r.flags != 2; });
        ASSERT_NE(it, all.rend());
        EXPECT_EQ(it->text, c.payload.text);
        EXPECT_EQ(it->flags, c.flags);
        EXPECT_EQ(started.load(), it->stream);
        EXPECT_EQ(started_thread.load(), host_->gui_thread_id());
    }
}

TEST_F(SpeechWorkerTest, HandleSpeechCutOffStillPostsDone) {
    options_.ms_per_char = 50;
    start();
    auto started = std::make_shared<Event>();
    auto done = std::make_shared<Event>();
    queue().put(SpeakPurgeWithHandle{SpeechPayload(std::string(200, 'x')), [started](unsigned long) { started->set(); },
                                     [done] { done->set(); }});
    // The signal is given only after the start has been announced, as an earlier one would be
    // cleared. The 200 characters would take 10 seconds at 50 ms each, so done within 2 seconds
    // can only come from the cut.
    ASSERT_TRUE(started->wait_for(5s));
    worker_->tts_interrupt_event().set();
    ASSERT_TRUE(done->wait_for(2s));
    sync();
    EXPECT_FALSE(worker_->tts_interrupt_event().is_set());
    EXPECT_EQ(last_call().flags, 2);
}

TEST_F(SpeechWorkerTest, HandleSpeechThatNeverStartsEndsWithDone) {
    start();
    faults_->never_speaks = true;
    auto done = std::make_shared<Event>();
    // With a voice that never begins there is no stream to announce, but whoever waits for done
    // must still be released.
    queue().put(SpeakPurgeWithHandle{SpeechPayload("hello"), {}, [done] { done->set(); }});
    EXPECT_TRUE(done->wait_for(5s));
}

TEST_F(SpeechWorkerTest, FailingSpeakInHandleSpeechGoesToTheErrorPath) {
    start();
    faults_->fail_speak = true;
    std::atomic<int> callbacks{0};
    queue().put(SpeakPurgeWithHandle{SpeechPayload("x"), [&](unsigned long) { ++callbacks; }, [&] { ++callbacks; }});
    ASSERT_TRUE(host_->wait_for_notices(1));
    faults_->fail_speak = false;
    // Speaking again shows that the worker's loop outlived the error. It also puts a completed
    // request between the failure and the count, so a callback posted by mistake would have run by
    // then.
    speak_blocking("next");
    host_->drain();
    EXPECT_EQ(callbacks.load(), 0);
    EXPECT_EQ(host_->notices(), std::vector<std::string>{"ERROR: TTS worker thread error: speak failed"});
    EXPECT_EQ(last_call().text, envelope(0, "next"));
}

TEST_F(SpeechWorkerTest, FailingInterruptGoesToTheErrorPath) {
    start();
    faults_->fail_speak = true;
    queue().put(Interrupt{});
    ASSERT_TRUE(host_->wait_for_notices(1));
    EXPECT_EQ(host_->notices(), std::vector<std::string>{"ERROR: TTS worker thread error: speak failed"});
}

// ---- blocking speech

TEST_F(SpeechWorkerTest, BlockingSpeechWithNothingToSaySpeaksNothing) {
    // Nothing is left in the log, not even a purge, for a missing text, an empty one or one of
    // blanks only, and marking it as markup changes nothing. The completion event is set in each
    // case.
    start();
    for (const auto& text : std::vector<std::optional<SpeechPayload>>{
             std::nullopt, SpeechPayload(""), SpeechPayload("   "), SpeechPayload(" \t", true)}) {
        auto done = std::make_shared<Event>();
        queue().put(SpeakBlocking{text, 56, done});
        ASSERT_TRUE(done->wait_for(2s));
        EXPECT_FALSE(worker_->is_in_blocking_speak());
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(SpeechWorkerTest, BlockingSpeechMarkup) {
    start();
    struct Case {
        SpeechPayload payload;
        double pitch_period;
        std::string expected;
    };
    // Markup that carries its own pitch or sapi tags is spoken exactly as given, so the pitch
    // period 0 beside it has no effect. Other markup is wrapped in the envelope without escaping,
    // while plain text is wrapped and escaped.
    const std::string own_pitch = "<speak><pitch absmiddle=\"2\">hi</pitch></speak>";
    const std::string sapi = "<speak><sapi:prosody>hi</sapi:prosody></speak>";
    // The pitch period maps to the envelope's pitch with 56 as the middle: 0 gives 10, 56 gives 0
    // and 255 gives -10, so a shorter period sounds higher.
    const std::vector<Case> cases{
        {SpeechPayload("A & B <C>"), 56, envelope(0, "A &amp; B &lt;C&gt;")},
        {SpeechPayload("up"), 0, envelope(10, "up")},
        {SpeechPayload("down"), 255, envelope(-10, "down")},
        {SpeechPayload(own_pitch, true), 0, own_pitch},
        {SpeechPayload(sapi, true), 0, sapi},
        {SpeechPayload("a <break time=\"250ms\"/> b", true), 56, envelope(0, "a <break time=\"250ms\"/> b")},
        {SpeechPayload("a<b", false), 56, envelope(0, "a&lt;b")},
    };
    for (const auto& c : cases) {
        speak_blocking(c.payload, c.pitch_period);
        EXPECT_EQ(last_call().text, c.expected);
        EXPECT_EQ(last_call().flags, 11);
    }
}

TEST_F(SpeechWorkerTest, StopSignalGivenBeforeTheRequestDoesNotCutIt) {
    start();
    // A leftover signal is cleared when the request is taken. Without that, a key pressed during
    // silence would swallow the next utterance.
    worker_->tts_interrupt_event().set();
    speak_blocking("spoken in full");
    EXPECT_EQ(purges(), 0);
    EXPECT_FALSE(worker_->tts_interrupt_event().is_set());
}

TEST_F(SpeechWorkerTest, StopSignalCutsTheUtteranceAndTheNextOneIsSpoken) {
    options_.ms_per_char = 50;
    start();
    auto first = std::make_shared<Event>();
    auto second = std::make_shared<Event>();
    queue().put(SpeakBlocking{SpeechPayload(std::string(200, 'a')), 56, first});
    queue().put(SpeakBlocking{SpeechPayload("b"), 56, second});
    // Both conditions are needed: the flag shows that the request has been taken, the log that its
    // text has reached the voice. The uncut text would last 10 seconds, so completion within one
    // second proves the cut.
    ASSERT_TRUE(wait_until([&] { return worker_->is_in_blocking_speak() && !spoken().empty(); }));
    worker_->tts_interrupt_event().set();
    ASSERT_TRUE(first->wait_for(1s));
    ASSERT_TRUE(second->wait_for(5s));
    EXPECT_FALSE(worker_->tts_interrupt_event().is_set());
    const auto all = calls();
    // Three calls are the first text, its purge and the second text. The signal was used up by the
    // first request, so the second, already waiting at the time, is spoken without a purge.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].text, "");
    EXPECT_EQ(all[1].flags, 2);
    EXPECT_EQ(all[2].text, envelope(0, "b"));
}

TEST_F(SpeechWorkerTest, VoiceThatNeverStartsEndsAfterOneSecond) {
    start();
    faults_->never_speaks = true;
    const auto begin = std::chrono::steady_clock::now();
    speak_blocking("silent");
    // The worker gives a voice a full second to begin before it gives up. A shorter grace would
    // end the request of a voice that is merely slow to start.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 1s);
}

TEST_F(SpeechWorkerTest, FailingSpeakIsReportedAndTheEventStillSet) {
    start();
    faults_->fail_speak = true;
    speak_blocking("x");
    EXPECT_FALSE(worker_->is_in_blocking_speak());
    // The completion event and the notice reach the test by different ways, so the notice is
    // waited for separately.
    ASSERT_TRUE(host_->wait_for_notices(1));
    EXPECT_EQ(host_->notices(), std::vector<std::string>{"ERROR: _handle_blocking_speak failed: speak failed"});
}

TEST_F(SpeechWorkerTest, BlockingSpeechComesInOrderAndPurgeSpeechWaitsBehind) {
    start();
    auto a = std::make_shared<Event>();
    auto b = std::make_shared<Event>();
    queue().put(SpeakBlocking{SpeechPayload("first"), 56, a});
    queue().put(SpeakBlocking{SpeechPayload("second"), 56, b});
    queue().put(SpeakPurge{SpeechPayload("third"), {}});
    sync();
    EXPECT_EQ(spoken(), (std::vector<std::string>{envelope(0, "first"), envelope(0, "second"), envelope(0, "third")}));
    const auto all = calls();
    EXPECT_GE(all[1].time_ms - all[0].time_ms, 20);  // the first was waited for
}

// ---- purge speech and key echo

TEST_F(SpeechWorkerTest, PurgeSpeechWithNothingToSayKeepsTheVoiceAndPostsTheCallback) {
    start();
    for (const auto& text : std::vector<std::optional<SpeechPayload>>{std::nullopt, SpeechPayload(""),
                                                                      SpeechPayload("  ")}) {
        auto posted = std::make_shared<Event>();
        queue().put(SpeakPurge{text, [posted] { posted->set(); }});
        EXPECT_TRUE(posted->wait_for(2s));
    }
    // An empty log means that these requests do not cut off what the voice may be saying, unlike a
    // purge with a text. The callback is posted all the same.
    EXPECT_TRUE(calls().empty());
}

TEST_F(SpeechWorkerTest, PurgeSpeechMarkupAlwaysAtTheNeutralPitchPeriod) {
    start();
    struct Case {
        SpeechPayload payload;
        std::string expected;
    };
    const std::string prosody = "<speak><prosody rate=\"fast\">x</prosody></speak>";
    const std::string sapi = "<speak><sapi:prosody>x</sapi:prosody></speak>";
    // Two rules differ from blocking speech: markup with sapi tags is wrapped here, and a payload
    // explicitly marked as plain text is spoken even when it is empty.
    const std::vector<Case> cases{
        {SpeechPayload("Ready"), envelope(0, "Ready")},
        {SpeechPayload("1 < 2"), envelope(0, "1 &lt; 2")},
        {SpeechPayload(prosody, true), prosody},
        {SpeechPayload(sapi, true), envelope(0, sapi)},
        {SpeechPayload("", false), envelope(0, "")},  // a pair is never empty: it cuts the voice off
    };
    // Spoken at pitch period 0, which puts 10 in its envelope. The 0 in the envelopes that follow
    // shows that purge speech does not take over the pitch of the line before it.
    speak_blocking("program output", 0);
    for (const auto& c : cases) {
        auto posted = std::make_shared<Event>();
        queue().put(SpeakPurge{c.payload, [posted] { posted->set(); }});
        ASSERT_TRUE(posted->wait_for(2s));
        EXPECT_EQ(last_call().text, c.expected);
        EXPECT_EQ(last_call().flags, 11);
    }
}

TEST_F(SpeechWorkerTest, PurgeSpeechCallbackComesLongBeforeTheEndOfALongText) {
    options_.ms_per_char = 50;
    start();
    auto posted = std::make_shared<Event>();
    queue().put(SpeakPurge{SpeechPayload(std::string(100, 'x')), [posted] { posted->set(); }});
    // The text needs 5 seconds at 50 ms a character. The callback within one second therefore
    // marks that the speech was handed over, not that it has ended.
    ASSERT_TRUE(posted->wait_for(1s));
    queue().put(Interrupt{});
}

TEST_F(SpeechWorkerTest, FailingPurgeSpeechIsReportedWithoutTheCallback) {
    start();
    faults_->fail_speak = true;
    std::atomic<int> called{0};
    queue().put(SpeakPurge{SpeechPayload("x"), [&] { ++called; }});
    ASSERT_TRUE(host_->wait_for_notices(1));
    EXPECT_EQ(host_->notices(), std::vector<std::string>{"ERROR: _handle_purge_speak failed: speak failed"});
    // The sync runs everything posted so far, which gives a callback posted by mistake the chance
    // to be counted.
    sync();
    EXPECT_EQ(called.load(), 0);
}

TEST_F(SpeechWorkerTest, KeyEchoIsPlainText) {
    start();
    queue().put(SpeakCharEcho{"<"});
    sync();
    EXPECT_EQ(last_call().text, "<");
    EXPECT_EQ(last_call().flags, 19);
}

TEST_F(SpeechWorkerTest, KeyEchoOfABlankSpeaksNothingButClearsTheStopSignal) {
    start();
    worker_->tts_interrupt_event().set();
    queue().put(SpeakCharEcho{" "});
    sync();
    // The echo has nothing to say but still counts as a request taken, so it clears the signal as
    // a spoken one would.
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(worker_->tts_interrupt_event().is_set());
    EXPECT_FALSE(worker_->is_in_blocking_speak());
}

TEST_F(SpeechWorkerTest, KeyPressCutsTheEcho) {
    options_.ms_per_char = 50;
    start();
    queue().put(SpeakCharEcho{std::string(100, 'e')});
    auto next = std::make_shared<Event>();
    queue().put(SpeakBlocking{SpeechPayload("next"), 56, next});
    // The blocking request is already being served here but is still waiting for the echo to end,
    // so its own text is not in the log yet. The signal thus cuts the echo, and "next" is spoken
    // afterwards in full.
    ASSERT_TRUE(wait_until([&] { return worker_->is_in_blocking_speak() && !spoken().empty(); }));
    worker_->tts_interrupt_event().set();
    ASSERT_TRUE(next->wait_for(2s));
    const auto all = calls();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].flags, 2);
    EXPECT_EQ(all[2].text, envelope(0, "next"));
}

// ---- voice settings

TEST_F(SpeechWorkerTest, ApplySettings) {
    start();
    struct Case {
        VoiceSettings settings;
        int volume;
        int rate;
        std::string voice;
        int absmiddle;  // of the next utterance at pitch period 56
    };
    // The rows build on each other. An unknown voice leaves "record:es" in use, and the muted row
    // sets only the volume to 0, keeping rate -10 and pitch 5 from the row before. In the last row
    // pitch 7 gives (10 - 7) / 2 = 1.5, rounded to 2.
    const std::vector<Case> cases{
        {{true, std::string("record:es"), 15.0, 20.0, 70.0}, 70, 5, "record:es", -5},
        {{true, std::string("not installed"), 0.0, 0.0, 100.0}, 100, -10, "record:es", 5},
        {{false, std::string("record:cs"), 20.0, 20.0, 50.0}, 0, -10, "record:es", 5},  // muted, rest kept
        {{}, 100, 0, "record:es", 0},  // empty: defaults, voice kept
        {{true, std::string("Recorded Czech"), 10.0, 7.0, 40.0}, 40, 0, "record:cs", 2},
    };
    for (const auto& c : cases) {
        // No wait is needed between the two requests: the queue serves them in order, so "check"
        // is spoken with the new settings.
        queue().put(ApplySettings{c.settings});
        speak_blocking("check");
        const auto call = last_call();
        EXPECT_EQ(call.volume, c.volume);
        EXPECT_EQ(call.rate, c.rate);
        EXPECT_EQ(call.voice, c.voice);
        EXPECT_EQ(call.text, envelope(c.absmiddle, "check"));
    }
    host_->drain();
    EXPECT_TRUE(host_->notices().empty());
}

TEST_F(SpeechWorkerTest, MutingCutsTheCurrentUtterance) {
    options_.ms_per_char = 50;
    start();
    // Purge speech is not waited for, which is why the settings can be applied while its 5 seconds
    // are still running.
    queue().put(SpeakPurge{SpeechPayload(std::string(100, 'x')), {}});
    queue().put(ApplySettings{{false, std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    sync();
    EXPECT_EQ(last_call().flags, 2);
}

TEST_F(SpeechWorkerTest, ApplySettingsFailureIsReported) {
    start();
    queue().put(ApplySettings{{true, std::nullopt, 10.0, 10.0, 101.0}});
    ASSERT_TRUE(host_->wait_for_notices(1));
    EXPECT_EQ(host_->notices(), std::vector<std::string>{"ERROR: Failed to apply voice settings: volume out of range"});
}

TEST_F(SpeechWorkerTest, TestVoiceUsesItsOwnPitchAndPutsTheVoiceBack) {
    start();
    queue().put(ApplySettings{{true, std::string("record:cs"), 12.0, 10.0, 60.0}});
    struct Case {
        double pitch;
        int absmiddle;
    };
    // Half steps of the pitch round away from zero: 7 gives 1.5 and becomes 2, 13 gives -1.5 and
    // becomes -2. The rate comes from the test's own settings too, 18 - 10 = 8.
    for (const auto& c : std::vector<Case>{{20, -5}, {0, 5}, {7, 2}, {13, -2}}) {
        queue().put(TestVoice{{std::nullopt, std::string("record:sk"), 18.0, c.pitch, 90.0},
                              std::string("This is the test & more.")});
        sync();
        const auto all = calls();
        const auto& test_call = all.back();
        EXPECT_EQ(test_call.text, envelope(c.absmiddle, "This is the test &amp; more."));
        EXPECT_EQ(test_call.voice, "record:sk");
        EXPECT_EQ(test_call.volume, 90);
        EXPECT_EQ(test_call.rate, 8);
        // The speech after each test shows all four values back at the applied settings: the Czech
        // voice, volume 60, rate 12 - 10 = 2 and a pitch of 0.
        speak_blocking("after");
        EXPECT_EQ(last_call().text, envelope(0, "after"));
        EXPECT_EQ(last_call().voice, "record:cs");
        EXPECT_EQ(last_call().volume, 60);
        EXPECT_EQ(last_call().rate, 2);
    }
}

TEST_F(SpeechWorkerTest, TestVoiceWhileMutedIsHeardAndMutedAgainAfter) {
    start();
    queue().put(ApplySettings{{false, std::nullopt, 10.0, 10.0, 100.0}});
    queue().put(TestVoice{{std::nullopt, std::nullopt, 10.0, 10.0, 80.0}, std::string("test")});
    sync();
    // The test is heard at its own volume even though the voice is muted. Putting the voice back
    // means returning to volume 0, not to the 100 that came with the muted settings.
    EXPECT_EQ(last_call().volume, 80);
    speak_blocking("after");
    EXPECT_EQ(last_call().volume, 0);
}

TEST_F(SpeechWorkerTest, TestVoiceWithoutTextSpeaksAnEmptyEnvelopeAndWaitsHalfASecond) {
    start();
    const auto begin = std::chrono::steady_clock::now();
    queue().put(TestVoice{{}, std::nullopt});
    sync();
    // The half second is spent inside the request, so the sync behind it cannot finish sooner. A
    // missing text is still spoken, as an envelope around nothing.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 500ms);
    EXPECT_EQ(last_call().text, envelope(0, ""));
}

TEST_F(SpeechWorkerTest, FailedTestIsReportedAndTheVoicePutBack) {
    start();
    queue().put(ApplySettings{{true, std::string("record:cs"), 10.0, 10.0, 60.0}});
    faults_->fail_speak = true;
    queue().put(TestVoice{{std::nullopt, std::string("record:sk"), 20.0, 10.0, 90.0}, std::string("t")});
    ASSERT_TRUE(host_->wait_for_notices(1));
    EXPECT_EQ(host_->notices(), std::vector<std::string>{"ERROR: Failed to play test voice: speak failed"});
    // Lifted before the next speech, which is there to show that the voice was restored although
    // the test failed after changing it.
    faults_->fail_speak = false;
    speak_blocking("after");
    EXPECT_EQ(last_call().voice, "record:cs");
    EXPECT_EQ(last_call().volume, 60);
    EXPECT_EQ(last_call().rate, 0);
}

// A Ctrl's late stop goes only when no speech was put since Ctrl went down:
// a stop put meanwhile does not count, a spoken line does.
TEST(LateCtrlStopTest, PutUnlessASpeechCameSinceTheMark) {
    struct Case {
        const char* what;
        std::vector<SpeechRequest> since;
        bool stop_put;
    };
    const Case cases[] = {
        {"nothing since", {}, true},
        {"another stop since", {Interrupt{}}, true},
        {"a spoken line since", {SpeakPurge{"help", {}}}, false},
        {"a stop, then a spoken line", {Interrupt{}, SpeakPurge{"help", {}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpeechQueue queue;
        // Put before the mark is taken, so it must not hold the stop back although it is still
        // waiting in the queue.
        queue.put(SpeakPurge{"before", {}});
        const std::uint64_t mark = queue.puts();
        for (const SpeechRequest& r : c.since) queue.put(r);
        put_interrupt_unless_put_since(queue, mark);
        // One request from before the mark, those put since, and perhaps the stop. For a stop and
        // a spoken line that is 1 + 2 + 0 = 3; the size also tells an added stop from one that was
        // there already.
        EXPECT_EQ(queue.size(), 1 + c.since.size() + (c.stop_put ? 1 : 0));
        std::optional<SpeechRequest> last;
        while (auto r = queue.try_get()) last = std::move(r);
        ASSERT_TRUE(last);
        EXPECT_EQ(std::holds_alternative<Interrupt>(*last), c.stop_put);
    }
}

// ---- the user's speech before a program's

SpeakBlocking program_line(std::string text, std::shared_ptr<Event> done) {
    // The last field marks the line as the program's. Only lines marked so yield to the user's
    // speech and follow the window's program speech state.
    return SpeakBlocking{SpeechPayload(std::move(text)), 56, std::move(done), true};
}

// What the user's key starts overtakes the program line still waiting, cuts
// the one under way, and is heard to its end before the program speaks on,
// beginning with the line it cut, whole: the key's own stop signal cut the
// line before it, and its echo or answer must not cost another (an echo
// often comes just after the program has begun its next line). The program
// waits meanwhile. A run told to stop only speaks on to its end: the cut
// line is done.
TEST_F(SpeechWorkerTest, AProgramLineTheUsersWordsCutIsSaidAgainAfterThem) {
    options_.ms_per_char = 10;
    struct Case {
        const char* what;
        SpeechRequest words;
        std::string heard;
        std::size_t chars;  // how long the words are said
        ProgramSpeech place;
    };
    const std::string answer(30, 'u');
    const Case cases[] = {
        {"an echo", SpeakCharEcho{"q"}, "q", 1, ProgramSpeech::speak},
        {"an answer", SpeakPurge{SpeechPayload(answer), {}}, envelope(0, answer), answer.size(), ProgramSpeech::speak},
        {"an announcement", SpeakBlocking{SpeechPayload(answer), 56, nullptr}, envelope(0, answer), answer.size(),
         ProgramSpeech::speak},
        {"an echo as the run stops", SpeakCharEcho{"q"}, "q", 1, ProgramSpeech::stopping},
    };
    const std::string line(40, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new worker and an empty log, while the host stays the same, so its
        // program speech state has to be set again for the row.
        worker_.reset();
        start();
        host_->program_speech_state = c.place;
        auto done = std::make_shared<Event>();
        auto next = std::make_shared<Event>();
        queue().put(program_line(line, done));
        queue().put(program_line("b", next));
        ASSERT_TRUE(wait_until([&] { return !spoken().empty(); }));
        queue().put(c.words);
        ASSERT_TRUE(wait_until([&] { return spoken().size() >= 2; }));
        // Cut and put back before the words were taken.
        EXPECT_EQ(done->is_set(), c.place == ProgramSpeech::stopping);
        ASSERT_TRUE(next->wait_for(5s));
        const auto all = calls();
        if (c.place == ProgramSpeech::stopping) {
            EXPECT_EQ(spoken(), (std::vector<std::string>{envelope(0, line), c.heard, envelope(0, "b")}));
            continue;
        }
        ASSERT_EQ(spoken(), (std::vector<std::string>{envelope(0, line), c.heard, envelope(0, line), envelope(0, "b")}));
        // The five calls are the line, its purge, the words, the line again and "b".
        ASSERT_EQ(all.size(), 5u);
        EXPECT_TRUE(all[1].cut);  // the line's cut, by the words waiting
        EXPECT_FALSE(all[4].cut);
        // The words were heard whole before the line began again, and the
        // line whole before the next.
        EXPECT_GE(all[3].time_ms - all[2].time_ms, 10 * static_cast<long long>(c.chars) - 10);
        EXPECT_GE(all[4].time_ms - all[3].time_ms, 10 * static_cast<long long>(line.size()) - 10);
    }
}

// A stop put on the queue cuts any blocking speech at once (a Ctrl in a
// window that only puts a stop); in the critical section it cuts nothing.
TEST_F(SpeechWorkerTest, AStopOnTheQueueCutsTheBlockingSpeechUnderWay) {
    options_.ms_per_char = 10;
    for (const bool critical : {false, true}) {
        SCOPED_TRACE(critical ? "critical section" : "outside it");
        worker_.reset();
        start();
        if (critical) worker_->tts_begin_critical();
        auto done = std::make_shared<Event>();
        // 150 characters at 10 ms take 1.5 seconds. The stop comes soon after the start, so a wait
        // of at least one second means that the speech ran on, and one under 500 ms that it was
        // cut.
        queue().put(SpeakBlocking{SpeechPayload(std::string(150, 'a')), 56, done});
        ASSERT_TRUE(wait_until([&] { return !spoken().empty(); }));
        const auto stop_at = std::chrono::steady_clock::now();
        queue().put(Interrupt{});
        ASSERT_TRUE(done->wait_for(5s));
        const auto took = std::chrono::steady_clock::now() - stop_at;
        if (critical) {
            EXPECT_GE(took, 1s);
            // The section is left only after the speech has ended, so that it covers the whole
            // time in which the stop could have acted.
            worker_->tts_end_critical();
        } else {
            EXPECT_LT(took, 500ms);
            // The utterance's cut, then the stop's own, served once the
            // utterance is done.
            EXPECT_TRUE(wait_until([&] { return purges() == 2; }, 1s)) << purges();
        }
    }
}

// A stop on the queue is no speech of the user's: a program line under way
// goes on to its end (the keys that cut it give the stop signal, and a
// click's late stop must not cut a line just begun).
TEST_F(SpeechWorkerTest, AStopOnTheQueueLeavesAProgramLineToTheStopSignal) {
    options_.ms_per_char = 10;
    start();
    auto done = std::make_shared<Event>();
    queue().put(program_line(std::string(40, 'a'), done));
    ASSERT_TRUE(wait_until([&] { return !spoken().empty(); }));
    // Put while the line's 400 ms are still running. Unlike the user's words, a stop neither cuts
    // the line nor has it said again, so the log holds just the line and the stop's own purge.
    queue().put(Interrupt{});
    ASSERT_TRUE(done->wait_for(5s));
    sync();
    const auto all = calls();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[1].cut);  // the stop came once the line had been said
}

// While the window holds program speech, the program's line waits and the
// user's speech is served; a dropped line is finished without a word.
TEST_F(SpeechWorkerTest, ProgramSpeechHeldOrDroppedAsTheWindowSays) {
    start();
    host_->program_speech_state = ProgramSpeech::hold;
    auto held = std::make_shared<Event>();
    queue().put(program_line("held", held));
    queue().put(SpeakPurge{SpeechPayload("menu"), {}});
    // The event staying open is no proof that the held line is unspoken, so the log is checked as
    // well once the menu's words are in it.
    EXPECT_FALSE(held->wait_for(300ms));
    // A loaded machine may not have said the menu's words yet.
    ASSERT_TRUE(wait_until([&] { return !spoken().empty(); }));
    EXPECT_FALSE(held->is_set());
    EXPECT_EQ(spoken(), std::vector<std::string>{envelope(0, "menu")});
    host_->program_speech_state = ProgramSpeech::speak;
    ASSERT_TRUE(held->wait_for(5s));
    EXPECT_EQ(spoken(), (std::vector<std::string>{envelope(0, "menu"), envelope(0, "held")}));

    host_->program_speech_state = ProgramSpeech::drop;
    auto dropped = std::make_shared<Event>();
    std::atomic<bool> called{false};
    queue().put(program_line("dropped", dropped));
    // The last field makes this purge the program's too. Dropping it skips the speech but still
    // posts the callback, so that nobody waits in vain.
    queue().put(SpeakPurge{SpeechPayload("dropped too"), [&] { called = true; }, true});
    ASSERT_TRUE(dropped->wait_for(5s));
    // The window's own speech goes first, so a sync can be served before
    // the dropped purge is: its callback is waited for.
    EXPECT_TRUE(wait_until([&] { return called.load(); }));
    sync();
    // Still the two texts from the held part of the test; neither dropped request added one.
    EXPECT_EQ(spoken().size(), 2u);
}

// While the window waits for a chord's letter, a program line under way is
// said to its end and the next one is not begun until the wait is over.
TEST_F(SpeechWorkerTest, AProgramLineUnderWayGoesOnThroughAWaitAndTheNextOneWaits) {
    options_.ms_per_char = 10;
    start();
    const std::string line(20, 'a');
    auto first = std::make_shared<Event>();
    auto next = std::make_shared<Event>();
    queue().put(program_line(line, first));
    ASSERT_TRUE(wait_until([&] { return !spoken().empty(); }));
    // Set while the first line is being said. In contrast to "hold", this state lets it finish, so
    // its event comes without any purge in the log; only the start of the next line is kept back.
    host_->program_speech_state = ProgramSpeech::wait;
    queue().put(program_line("next", next));
    ASSERT_TRUE(first->wait_for(5s));
    EXPECT_FALSE(next->wait_for(300ms));
    EXPECT_EQ(spoken(), std::vector<std::string>{envelope(0, line)});
    EXPECT_EQ(purges(), 0);
    host_->program_speech_state = ProgramSpeech::speak;
    ASSERT_TRUE(next->wait_for(5s));
    EXPECT_EQ(spoken(), (std::vector<std::string>{envelope(0, line), envelope(0, "next")}));
}

// A program line under way is cut once the window holds program speech
// (a box took the keyboard, the program was paused), and it is not done:
// the program waits, and the line is said again whole once the user is
// back, after the words that were waiting. A line the window drops while
// it is said is done, not said again.
TEST_F(SpeechWorkerTest, AProgramLineTheHoldCutIsSaidAgainWholeOnTheReturn) {
    options_.ms_per_char = 10;
    start();
    const std::string line(30, 'a');
    auto done = std::make_shared<Event>();
    queue().put(program_line(line, done));
    ASSERT_TRUE(wait_until([&] { return !spoken().empty(); }));
    host_->program_speech_state = ProgramSpeech::hold;
    ASSERT_TRUE(wait_until([&] { return purges() == 1; }));
    // The user's own speech is served during the hold, so "back" comes between the cut line and
    // its repetition.
    queue().put(SpeakPurge{SpeechPayload("back"), {}});
    // The cut line must not be reported as done, or the program would go on while its words had
    // not been heard in full.
    EXPECT_FALSE(done->wait_for(300ms));
    host_->program_speech_state = ProgramSpeech::speak;
    ASSERT_TRUE(done->wait_for(5s));
    sync();
    EXPECT_EQ(spoken(), (std::vector<std::string>{envelope(0, line), envelope(0, "back"), envelope(0, line)}));
    const auto all = calls();
    EXPECT_FALSE(all.back().cut);
    // The sync's request is marked done just after its event.
    EXPECT_TRUE(wait_until([&] { return worker_->requests_taken() == worker_->requests_done(); }, 1s));

    auto dropped = std::make_shared<Event>();
    queue().put(program_line(line, dropped));
    // Three texts are in the log from the first half, so the fourth shows that this line has
    // begun. Dropping it now must set its event and leave the count at 4, while a line that was
    // held would have been said again.
    ASSERT_TRUE(wait_until([&] { return spoken().size() == 4; }));
    host_->program_speech_state = ProgramSpeech::drop;
    ASSERT_TRUE(dropped->wait_for(1s));
    sync();
    EXPECT_EQ(spoken().size(), 4u);
    host_->program_speech_state = ProgramSpeech::speak;
}

}  // namespace
}  // namespace tolvan
