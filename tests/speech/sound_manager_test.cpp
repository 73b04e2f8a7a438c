/*
 * Drives the sound manager with a fake mixer, a fake host and a shared stop signal, and checks
 * what it plays, speaks and reports. Most tests call handle_request directly on the test thread
 * and measure how long it blocks; those about queueing, key presses and shutdown start the
 * manager's own thread and feed it through the queue. Senders wait on an event, which has to be
 * set whatever happens to their request.
 */
#include "speech/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "language/lang.h"
#include "speech/support/sound_fakes.h"
#include "support/test_folder_name.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using sound_test::Clock;
using sound_test::FakeMixer;
using sound_test::FakeSoundHost;
using sound_test::ramp;

constexpr std::size_t kClickFrames = 100;  // 100 ms at the fake's rate
constexpr std::size_t kBeepFrames = 200;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_language("en");
        dir_ = std::filesystem::temp_directory_path() /
               ("tolvan_sndmgr_" + std::to_string(::getpid()) + "_" +
                tolvan::test::test_folder_name());
        std::filesystem::create_directories(dir_);
        // Clicks 0 to 19 exist, so asking for click 25 gives a missing file.
        for (int i = 0; i < 20; ++i) mixer_.add_file(path("click" + std::to_string(i) + ".wav"), ramp(kClickFrames));
        mixer_.add_file(path("beep.wav"), ramp(kBeepFrames));
        for (const char* e : {"eletter", "ecapital", "enumber", "esign"})
            mixer_.add_file(path(std::string(e) + ".wav"), ramp(30));
        // The tone sample is created on disk as well as in the mixer, while clicks and beep are
        // known to the mixer alone. Shape 0 therefore works, and shape 12, which has no snd12.wav,
        // is reported as not found.
        std::ofstream(dir_ / "snd0.wav") << "x";
        mixer_.add_file(path("snd0.wav"), ramp(100));
        host_ = std::make_unique<FakeSoundHost>(dir_);
        manager_ = std::make_unique<SoundManager>(mixer_, *host_, queue_, interrupt_);
    }
    void TearDown() override {
        // The manager goes first, before the folder that its sound paths point into is removed.
        manager_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Handles the request on the calling thread and returns the seconds it took. Lower bounds on
    // the result work because the call comes back after the sound has run its length.
    double timed(const SoundRequest& r) {
        const auto start = Clock::now();
        manager_->handle_request(r);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    static std::shared_ptr<Event> event() { return std::make_shared<Event>(); }

    std::filesystem::path dir_;
    FakeMixer mixer_{1000};
    Event interrupt_;
    SoundQueue queue_;
    std::unique_ptr<FakeSoundHost> host_;
    std::unique_ptr<SoundManager> manager_;
};

TEST_F(SoundManagerTest, WindowClickCutsSpeechPausesAndPlaysUnchanged) {
    timed(make_click(5));
    EXPECT_EQ(host_->speech(), std::vector<std::string>{"INTERRUPT"});
    const auto plays = mixer_.plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].origin, path("click5.wav"));
    EXPECT_FALSE(plays[0].loop);
    // The click has to start at least 5 ms after the speech interrupt, which leaves the voice a
    // moment to fall silent.
    EXPECT_GE(plays[0].started - *host_->last_interrupt_time(), 5ms);
}

struct ClickCase {
    std::int64_t pitch_period;
    double factor;  // 0: played as loaded
};

TEST_F(SoundManagerTest, ProgramClickChangesSpeedOnlyInsideTheFactorRange) {
    // The factor is the pitch period divided by 56: 112 gives 2.0, while 56 gives 1 and leaves the
    // click as loaded. The neighbouring rows pin the limits: 11/56 (about 0.196) is refused and
    // 12/56 (about 0.214) accepted, 223/56 (about 3.98) is accepted and exactly 4 refused. Refused
    // factors play the click unchanged instead of failing.
    const std::vector<ClickCase> cases = {{56, 0}, {112, 2.0}, {11, 0}, {224, 0}, {12, 12 / 56.0},
                                          {223, 223 / 56.0}, {0, 0}, {300, 0}};
    for (const auto& c : cases) {
        auto done = event();
        timed(make_click(5, c.pitch_period, done));
        EXPECT_TRUE(done->is_set());
        const auto play = mixer_.plays().back();
        if (c.factor == 0) {
            EXPECT_EQ(play.origin, path("click5.wav")) << c.pitch_period;
        } else {
            // An empty origin marks a sound built from samples rather than loaded from a file.
            EXPECT_EQ(play.origin, "") << c.pitch_period;
            EXPECT_EQ(play.frames, speedx(ramp(kClickFrames), c.factor).frames()) << c.pitch_period;
        }
    }
    EXPECT_EQ(mixer_.plays().size(), cases.size());
    EXPECT_TRUE(host_->speech().empty());  // pair-form clicks never cut speech
}

// Period 12 plays at roughly a fifth of the speed, so the click needs more than its original 100
// frames.
TEST_F(SoundManagerTest, SlowerClickIsLonger) {
    timed(make_click(5, 12, event()));
    EXPECT_GT(mixer_.plays().back().frames, kClickFrames);
}

// A failed load must still set the event, or the program that sent the click would stay waiting.
TEST_F(SoundManagerTest, MissingClickIsReportedAndTheRequestCompletes) {
    auto done = event();
    timed(make_click(25, 56, done));
    EXPECT_TRUE(done->is_set());
    EXPECT_TRUE(mixer_.plays().empty());
    EXPECT_EQ(host_->messages(), std::vector<std::string>{"ERROR: Failed to play file '" + path("click25.wav") +
                                                          "'. The file does not exist or is corrupted."});
}

TEST_F(SoundManagerTest, FailedSpeedChangeIsReportedAndTheClickPlaysUnchanged) {
    mixer_.fail_from_array(true);
    // Period 112 asks for double speed, which needs a sound built from an array; with that
    // failing, the loaded click is the fallback.
    timed(make_click(3, 112, event()));
    EXPECT_EQ(host_->messages(), std::vector<std::string>{"ERROR changing CLICK sound speed: out of sample memory"});
    ASSERT_EQ(mixer_.plays().size(), 1u);
    EXPECT_EQ(mixer_.plays()[0].origin, path("click3.wav"));
}

TEST_F(SoundManagerTest, KeyPressStopsALongSound) {
    manager_->start();
    auto done = event();
    const auto start = Clock::now();
    queue_.put(make_sound({440}, 2000, 0, done));
    while (!manager_->is_sound_playing() && Clock::now() - start < 2s) std::this_thread::sleep_for(1ms);
    // The stop signal has to wait until the sound is under way, because one given earlier is
    // discarded when the request begins.
    ASSERT_TRUE(manager_->is_sound_playing());
    std::this_thread::sleep_for(100ms);
    const auto pressed = Clock::now();
    interrupt_.set();  // what the key handler does while a sound plays
    ASSERT_TRUE(done->wait_for(3s));
    const double latency_ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    EXPECT_LT(latency_ms, 1000.0);
    std::printf("stop signal to completion: %.1f ms\n", latency_ms);
    EXPECT_FALSE(manager_->is_sound_playing());
    // The manager clears the signal after using it, so the next sound is not cut by an old key
    // press.
    EXPECT_FALSE(interrupt_.is_set());
    EXPECT_EQ(mixer_.busy_channels(), 0);
}

TEST_F(SoundManagerTest, StopSignalGivenBeforeTheRequestDoesNotCutIt) {
    interrupt_.set();
    // A leftover signal from before is dropped at the start, and the tone runs its full 150 ms.
    EXPECT_GE(timed(make_sound({440}, 150, 0)), 0.15);
    EXPECT_FALSE(interrupt_.is_set());
}

TEST_F(SoundManagerTest, SilentBeepStillTakesItsLength) {
    host_->set_settings({false, 0.8, "voice"});
    auto done = event();
    const double seconds = timed(BeepCmd{done});
    EXPECT_TRUE(done->is_set());
    // 200 frames at 1000 per second make 0.2 s. Switching sounds off sets the volume to 0 in place
    // of the 0.8 setting but keeps the timing, so callers see the same delay.
    EXPECT_GE(seconds, kBeepFrames / 1000.0);
    ASSERT_EQ(mixer_.plays().size(), 1u);
    EXPECT_EQ(mixer_.plays()[0].volume, 0.0);
    EXPECT_EQ(host_->speech(), std::vector<std::string>{"INTERRUPT"});
}

struct EchoCase {
    std::string mode;
    bool first_key;
    bool cuts;
};

TEST_F(SoundManagerTest, EchoSoundCutsSpeechExceptInSlovaAfterTheFirstKey) {
    const std::vector<EchoCase> cases = {
        {"voice", false, true}, {"sound", false, true}, {"slova", false, false}, {"slova", true, true}};
    for (const auto& c : cases) {
        // A new host and manager for each row keep the speech log and the first-key flag separate.
        // The mixer is shared, so its plays add up to the number of rows.
        FakeSoundHost host(dir_);
        host.set_settings({true, 1.0, c.mode});
        host.first_key_after_mode_change() = c.first_key;
        SoundManager manager(mixer_, host, queue_, interrupt_);
        manager.handle_request(PlayEchoCmd{"eletter", nullptr});
        EXPECT_EQ(host.speech().size(), c.cuts ? 1u : 0u) << c.mode << " " << c.first_key;
        // The flag is spent by the echo whether or not it was set, and in every mode tried here.
        EXPECT_FALSE(host.first_key_after_mode_change().load());
    }
    EXPECT_EQ(mixer_.plays().size(), cases.size());
    EXPECT_EQ(mixer_.plays().back().origin, path("eletter.wav"));
}

TEST_F(SoundManagerTest, SoundThenTtsSpeaksAfterTheToneAndOnlyNonEmptyText) {
    // With empty text the tone plays and nothing goes to the voice, not even a purge.
    timed(SoundThenTtsCmd{{{440}, 100, 0}, "", nullptr});
    EXPECT_EQ(mixer_.plays().size(), 1u);
    EXPECT_TRUE(host_->speech().empty());

    auto done = event();
    const double seconds = timed(SoundThenTtsCmd{{{440}, 100, 0}, "20 PRINT A", done});
    EXPECT_GE(seconds, 0.1);
    EXPECT_EQ(host_->speech(), std::vector<std::string>{"SPEAK_PURGE:20 PRINT A"});
    EXPECT_TRUE(done->is_set());
    EXPECT_EQ(mixer_.plays().size(), 2u);
}

TEST_F(SoundManagerTest, TextIsSpokenEvenWhenTheToneWasStopped) {
    std::thread stopper([&] {
        std::this_thread::sleep_for(50ms);
        // Cuts the 3 s tone after about 50 ms. The signal ends the sound alone; the text that
        // follows it is still spoken.
        interrupt_.set();
    });
    const double seconds = timed(SoundThenTtsCmd{{{440}, 3000, 0}, "End of virtual screen", nullptr});
    stopper.join();
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(host_->speech(), std::vector<std::string>{"SPEAK_PURGE:End of virtual screen"});
}

TEST_F(SoundManagerTest, UnknownCommandOnlySetsItsEvent) {
    // Set beforehand to show that an unknown command leaves the signal alone, whereas a sound
    // request clears it.
    interrupt_.set();
    auto done = event();
    timed(UnknownSoundCmd{"WHISTLE", done});
    EXPECT_TRUE(done->is_set());
    EXPECT_TRUE(interrupt_.is_set());  // not touched
    EXPECT_FALSE(manager_->is_sound_playing());
    EXPECT_TRUE(mixer_.plays().empty());
    EXPECT_TRUE(host_->speech().empty());
}

TEST_F(SoundManagerTest, RequestsPutTogetherPlayOneAfterTheOther) {
    manager_->start();
    auto first = event();
    auto second = event();
    queue_.put(make_sound({440}, 100, 0, first));
    queue_.put(make_sound({550}, 100, 0, second));
    ASSERT_TRUE(second->wait_for(3s));
    EXPECT_TRUE(first->is_set());
    const auto plays = mixer_.plays();
    ASSERT_EQ(plays.size(), 2u);
    ASSERT_TRUE(plays[0].stopped.has_value());
    // The second tone may not start before the first has stopped, so the two queued requests
    // cannot overlap.
    EXPECT_GE(plays[1].started, *plays[0].stopped);
}

TEST_F(SoundManagerTest, ShutdownEndsTheCurrentSoundAndCompletesEveryQueuedRequest) {
    manager_->start();
    std::vector<std::shared_ptr<Event>> events;
    for (int i = 0; i < 4; ++i) {
        events.push_back(event());
        // Four tones of 60 s would take four minutes. Stopping within 5 s shows that the current
        // one is cut and the waiting ones are dropped, with their events set so that no sender
        // hangs.
        queue_.put(make_sound({440}, 60000, 0, events.back()));
    }
    while (!manager_->is_sound_playing()) std::this_thread::sleep_for(1ms);
    const auto start = Clock::now();
    manager_->stop();
    EXPECT_LT(Clock::now() - start, 5s);
    for (const auto& e : events) EXPECT_TRUE(e->is_set());
    EXPECT_FALSE(manager_->is_sound_playing());
    EXPECT_EQ(mixer_.plays().size(), 1u);  // the queued ones never started
}

TEST_F(SoundManagerTest, FailureInsideARequestStillReleasesTheSender) {
    // A shape without a tone sample: reported, and the wait ends.
    auto done = event();
    manager_->start();
    queue_.put(make_sound({440}, 1000, 12, done));
    // The event is set although the request failed before any tone could play.
    ASSERT_TRUE(done->wait_for(3s));
    EXPECT_EQ(host_->messages(), std::vector<std::string>{"ERROR: File '" + path("snd12.wav") + "' not found."});
    // The manager goes on serving.
    auto next = event();
    queue_.put(make_click(2, 56, next));
    EXPECT_TRUE(next->wait_for(3s));
}

}  // namespace
}  // namespace tolvan
