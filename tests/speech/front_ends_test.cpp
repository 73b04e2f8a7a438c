// The speaking front-ends against the real speech worker (recording voice).
#include "speech/front_ends.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "language/lang.h"
#include "speech/support/front_end_rig.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

class FrontEndsTest : public ::testing::Test {
protected:
    // The closing announcements are translated texts, and the expectations below are in English.
    void SetUp() override { set_language("en"); }

    front_test::FrontEndRig rig_;
};

// The single expected request shows that the empty text is dropped before it reaches the queue.
TEST_F(FrontEndsTest, SpeakPutsPurgeSpeechAndNothingForAnEmptyText) {
    rig_.front().speak("");
    rig_.front().speak("Hello");
    ASSERT_TRUE(rig_.wait_until_quiet());
    EXPECT_EQ(rig_.requests(), Strings{"SPEAK_PURGE Hello"});
    EXPECT_EQ(rig_.spoken(), Strings{"[0] Hello"});
}

// Unlike speak, announce does queue an empty text: the request is there, but nothing is spoken for
// it. Period 56 is the neutral pitch, spoken as 0, and 100 is spoken as -10.
TEST_F(FrontEndsTest, AnnounceQueuesBlockingSpeechAtItsPitchAndReturnsAtOnce) {
    rig_.front().announce("");
    rig_.front().announce("first");
    rig_.front().announce("low", 100);
    ASSERT_TRUE(rig_.wait_until_quiet());
    EXPECT_EQ(rig_.requests(), (Strings{"SPEAK_BLOCKING@56 ", "SPEAK_BLOCKING@56 first", "SPEAK_BLOCKING@100 low"}));
    // Queued one after another: nothing cut off, the pitch period 100 lowers the voice.
    EXPECT_EQ(rig_.spoken(), (Strings{"[0] first", "[-10] low"}));
}

TEST_F(FrontEndsTest, SpeakNonblockingWithDoneCallsBackOnTheGuiThreadAfterTheSpeech) {
    std::atomic<bool> called{false};
    std::atomic<bool> on_gui{false};
    std::atomic<std::size_t> spoken_before{0};
    rig_.window().interpreter_pitch = 100;  // not followed here
    rig_.front().speak_nonblocking_with_done("Loaded", [&] {
        on_gui = std::this_thread::get_id() == rig_.gui().gui_thread_id();
        // Counts the utterances at the moment of the callback; 1 proves that the text had already
        // been recorded by then.
        spoken_before = rig_.spoken().size();
        called = true;
    });
    // Waiting for the speech comes first, because the callback is posted only after it. The drain
    // then makes sure that the callback has run before the flags are read and before the locals it
    // refers to go away.
    ASSERT_TRUE(rig_.wait_until_quiet());
    rig_.gui().drain();
    EXPECT_TRUE(called);
    EXPECT_TRUE(on_gui);
    EXPECT_EQ(spoken_before.load(), 1u);
    EXPECT_EQ(rig_.requests(), Strings{"SPEAK_BLOCKING@56 Loaded"});
}

TEST_F(FrontEndsTest, SpeakNonblockingWithDoneWithoutCallbackOrWithAFailingOneJustSpeaks) {
    rig_.front().speak_nonblocking_with_done("one", nullptr);
    // The exception must end where the callback is run: the speech queued afterwards has to be
    // spoken as usual.
    rig_.front().speak_nonblocking_with_done("two", [] { throw std::runtime_error("broken"); });
    rig_.front().announce("three");
    ASSERT_TRUE(rig_.wait_until_quiet());
    rig_.gui().drain();
    EXPECT_EQ(rig_.spoken(), (Strings{"[0] one", "[0] two", "[0] three"}));
}

// One row of the notify table. An interpreter_pitch without a value means that the window has no
// interpreter, which is not the same as one at the neutral 56.
struct NotifyCase {
    std::string name;
    bool with_callback;
    std::string announce_after;
    std::optional<std::int64_t> interpreter_pitch;
    Strings requests;
    Strings spoken;
};

// The table shows the choice notify makes. With no callback and an empty announce_after nothing
// has to follow, so the text goes out as a plain purge. Otherwise it is a blocking request whose
// end triggers the rest: "ready" and "mode" add their announcement, while a value such as "later"
// adds none.
TEST_F(FrontEndsTest, NotifyShowsSpeaksAndFollowsWithTheRightAnnouncement) {
    const std::vector<NotifyCase> cases = {
        {"defaults", false, "ready", 56, {"SPEAK_BLOCKING@56 Saved.", "SPEAK_PURGE Ready"}, {"[0] Saved.", "[0] Ready"}},
        {"callback", true, "ready", 56, {"SPEAK_BLOCKING@56 Saved.", "SPEAK_PURGE Ready"}, {"[0] Saved.", "[0] Ready"}},
        {"nothing after", false, "", 56, {"SPEAK_PURGE Saved."}, {"[0] Saved."}},
        {"callback only", true, "", 56, {"SPEAK_BLOCKING@56 Saved."}, {"[0] Saved."}},
        {"mode", false, "mode", 56,
         {"SPEAK_BLOCKING@56 Saved.", "SPEAK_PURGE Interactive mode"}, {"[0] Saved.", "[0] Interactive mode"}},
        {"other value", true, "later", 56, {"SPEAK_BLOCKING@56 Saved."}, {"[0] Saved."}},
        // The interpreter's pitch period after PITCH 100; the closing
        // announcement stays at the neutral pitch.
        {"pitch 100", false, "ready", 100, {"SPEAK_BLOCKING@100 Saved.", "SPEAK_PURGE Ready"},
         {"[-10] Saved.", "[0] Ready"}},
        {"no interpreter", false, "ready", std::nullopt, {"SPEAK_BLOCKING@56 Saved.", "SPEAK_PURGE Ready"},
         {"[0] Saved.", "[0] Ready"}},
    };
    for (const auto& c : cases) {
        rig_.clear();
        rig_.window().has_interpreter = c.interpreter_pitch.has_value();
        rig_.window().interpreter_pitch = c.interpreter_pitch.value_or(56);
        std::atomic<int> calls{0};
        std::atomic<bool> on_gui{false};
        std::atomic<std::size_t> spoken_before{0};
        std::function<void()> callback;
        // Without this the function stays empty, which is how notify is told that there is no
        // callback.
        if (c.with_callback)
            callback = [&] {
                on_gui = std::this_thread::get_id() == rig_.gui().gui_thread_id();
                spoken_before = rig_.spoken().size();
                ++calls;
            };
        // Taken for each case, so that the check below is for one more message and not for a
        // total.
        const std::size_t shown_before = rig_.window().appended().size();
        rig_.front().notify("Saved.", callback, c.announce_after);
        // The closing announcement is queued only after the text was spoken, so the worker may
        // look quiet between the two. Counting the requests first keeps the test from stopping in
        // that gap.
        ASSERT_TRUE(rig_.wait_for_requests(c.requests.size())) << c.name;
        ASSERT_TRUE(rig_.wait_until_quiet()) << c.name;
        rig_.gui().drain();
        EXPECT_EQ(rig_.requests(), c.requests) << c.name;
        EXPECT_EQ(rig_.spoken(), c.spoken) << c.name;
        ASSERT_EQ(rig_.window().appended().size(), shown_before + 1) << c.name;
        EXPECT_EQ(rig_.window().appended().back(), "Saved.") << c.name;
        EXPECT_EQ(calls.load(), c.with_callback ? 1 : 0) << c.name;
        if (c.with_callback) {
            EXPECT_TRUE(on_gui) << c.name;
            // At least one, not exactly one: the announcement is queued before the callback is
            // posted and may have been spoken too.
            EXPECT_GE(spoken_before.load(), 1u) << c.name;  // after the text was spoken
        }
    }
    EXPECT_TRUE(rig_.window().appended_on_gui_thread());
}

// The sequence reaches both the window and the speech request unchanged. Only the final line break
// differs: it is shown but not put into the request.
TEST_F(FrontEndsTest, NotifyLeavesSpeechControlSequencesAlone) {
    rig_.front().notify("Done !%W10 now\n", nullptr, "");
    ASSERT_TRUE(rig_.wait_until_quiet());
    rig_.gui().drain();
    EXPECT_EQ(rig_.window().appended(), Strings{"Done !%W10 now\n"});
    EXPECT_EQ(rig_.requests(), Strings{"SPEAK_PURGE Done !%W10 now"});
}

// The callback's own speech (a return to conversational mode saying the
// mode) comes after "Ready" even when the GUI thread runs the callback the
// moment it is posted; the line break that ends a shown message is not
// spoken.
TEST_F(FrontEndsTest, NotifysAnnouncementPrecedesWhatItsCallbackSays) {
    // With this set, a callback posted before the announcement would get its own speech into the
    // queue first, and the order below would fail.
    rig_.window().post_waits_for_call = true;
    // The "ready" round is the one that shows the order. In the "mode" round the announcement and
    // the callback's speech are the same text, so it shows only that both are queued.
    for (const char* after : {"ready", "mode"}) {
        rig_.clear();
        rig_.front().notify("ERROR: Record has no URL.\n", [this] { rig_.front().speak("Interactive mode"); }, after);
        ASSERT_TRUE(rig_.wait_for_requests(3)) << after;
        ASSERT_TRUE(rig_.wait_until_quiet()) << after;
        rig_.gui().drain();
        const std::string announced =
            std::string(after) == "ready" ? "SPEAK_PURGE Ready" : "SPEAK_PURGE Interactive mode";
        EXPECT_EQ(rig_.requests(), (Strings{"SPEAK_BLOCKING@56 ERROR: Record has no URL.", announced,
                                            "SPEAK_PURGE Interactive mode"}))
            << after;
        EXPECT_EQ(rig_.window().appended().back(), "ERROR: Record has no URL.\n") << after;
    }
}

TEST_F(FrontEndsTest, PitchOfEachFrontEnd) {
    rig_.window().interpreter_pitch = 100;
    // "later" brings no announcement, so each of the three calls leaves exactly one request. Only
    // notify takes over the interpreter's 100; the other two stay at 56.
    rig_.front().notify("n", nullptr, "later");
    rig_.front().announce("a");
    rig_.front().speak_nonblocking_with_done("s", nullptr);
    ASSERT_TRUE(rig_.wait_for_requests(3));
    EXPECT_EQ(rig_.requests(), (Strings{"SPEAK_BLOCKING@100 n", "SPEAK_BLOCKING@56 a", "SPEAK_BLOCKING@56 s"}));
}

// A window side that only counts what reaches it.
class CountingHost : public FrontEndHost {
public:
    // The function is dropped, so neither the shown message nor the callback ever runs; a post is
    // visible only in the count.
    void post(std::function<void()>) override { ++posts; }
    void append_message(const std::string&) override {}
    void process_pending_gui_events() override {}
    std::optional<std::int64_t> interpreter_pitch_period() const override { return std::nullopt; }
    void set_interpreter_pitch_period(std::int64_t) override {}
    std::optional<double> settings_pitch() const override { return std::nullopt; }
    // Atomic because the posts come from the test's thread and from the thread that waits for the
    // speech to end.
    std::atomic<int> posts{0};
};

TEST(FrontEndsLifetime, AWaiterThatWakesAfterTheFrontEndsAreGoneTouchesNothing) {
    // The close of the window drains the speech queue: the completion event
    // is set when the front-ends may already be gone.
    CountingHost host;
    // No worker reads this queue. The test takes the request out itself and so decides when the
    // speech counts as finished.
    SpeechQueue tts;
    SoundQueue sound;
    auto front = std::make_unique<FrontEnds>(host, tts, sound);
    front->notify("late", [] {}, "ready");
    auto request = tts.try_get();
    ASSERT_TRUE(request.has_value());
    auto* blocking = std::get_if<SpeakBlocking>(&*request);
    ASSERT_NE(blocking, nullptr);
    ASSERT_TRUE(blocking->completion_event);
    EXPECT_EQ(host.posts.load(), 1);  // append_message
    // The completion event is still unset here, so the destructor must not wait for the speech to
    // end.
    front.reset();
    // The pointer leads into the local request, which outlives the front-ends, so the event can
    // still be set. This wakes the waiter after its owner is gone.
    blocking->completion_event->set();
    // Nothing signals that something did not happen, so the waiter simply gets time to post or
    // queue by mistake.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(host.posts.load(), 1);  // no callback posted
    EXPECT_TRUE(tts.empty());         // no "Ready"
}

TEST(FrontEndsLifetime, AWaiterStillRunningCompletesItsWork) {
    // This test does not use the fixture, so it has to set the language its expected text depends
    // on.
    set_language("en");
    CountingHost host;
    SpeechQueue tts;
    SoundQueue sound;
    // Declared last and so destroyed first, while the host and the queues it was given still
    // exist.
    FrontEnds front(host, tts, sound);
    front.notify("now", [] {}, "mode");
    auto request = tts.try_get();
    ASSERT_TRUE(request.has_value());
    std::get<SpeakBlocking>(*request).completion_event->set();
    // The announcement comes from another thread, so this waits for it; try_get could look too
    // early.
    const auto ready = tts.get_for(2s);
    ASSERT_TRUE(ready.has_value());
    ASSERT_TRUE(std::holds_alternative<SpeakPurge>(*ready));
    EXPECT_EQ(std::get<SpeakPurge>(*ready).text->text, "Interactive mode");
    // The callback is posted right after the announcement is queued.
    const auto limit = std::chrono::steady_clock::now() + 2s;
    while (host.posts.load() < 2 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(host.posts.load(), 2);  // append_message and the callback
}

}  // namespace
}  // namespace tolvan
