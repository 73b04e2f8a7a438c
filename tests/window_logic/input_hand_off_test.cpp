// Who takes a typed line, and that none is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "console/logic/command_words.h"
#include "window/logic/input_hand_off.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;

// Atomics cannot be copied, so the hand-off works on the rig's own two flags, and a test can set
// them directly. They stand before hand_off because members are initialised in the order of their
// declaration.
struct HandOffRig {
    std::atomic<bool> inline_input_active{false};
    std::atomic<bool> interpreter_is_running{false};
    InputHandOff hand_off{inline_input_active, interpreter_is_running};
};

TEST(InputHandOffTest, TheOwnerIsDecidedByTheFlagsWhenEnterIsPressed) {
    struct Case {
        bool input, running;
        InputHandOff::Owner owner;
    };
    // The input flag wins over the running flag. A program that runs without an open INPUT leaves
    // the line to Nobody, and then it is not queued for the loop either.
    for (const Case& c : {Case{false, false, InputHandOff::Owner::Conversational},
                          Case{true, false, InputHandOff::Owner::Input},
                          Case{true, true, InputHandOff::Owner::Input},
                          Case{false, true, InputHandOff::Owner::Nobody}}) {
        HandOffRig rig;
        rig.inline_input_active = c.input;
        rig.interpreter_is_running = c.running;
        EXPECT_EQ(rig.hand_off.hand_off("X"), c.owner) << c.input << c.running;
        EXPECT_EQ(rig.hand_off.queued_loop_lines(), c.owner == InputHandOff::Owner::Conversational ? 1u : 0u);
    }
}

TEST(InputHandOffTest, LinesForTheLoopQueueInOrderWhileItIsBusy) {
    HandOffRig rig;
    rig.hand_off.hand_off("PRINT 1");
    rig.hand_off.hand_off("PRINT 2", std::string("Listing"));
    // An empty line is still a line: it takes its place in the queue and comes out as "", not as
    // the nullopt that ends the loop's wait.
    rig.hand_off.hand_off("");
    auto first = rig.hand_off.wait_loop_line();
    auto second = rig.hand_off.wait_loop_line();
    auto third = rig.hand_off.wait_loop_line();
    // Without this check the dereferences below would be undefined if a wait had ended without a
    // line.
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->text, "PRINT 1");
    EXPECT_EQ(second->text, "PRINT 2");
    EXPECT_EQ(second->pre_announce, "Listing");
    EXPECT_EQ(third->text, "");
}

TEST(InputHandOffTest, ALineHandedOffBetweenTwoPollsReachesInput) {
    HandOffRig rig;
    // begin_input also raises inline_input_active, so the hand-off below goes to INPUT without the
    // test setting the flag.
    rig.hand_off.begin_input();
    std::atomic<int> polls{0};
    // The line arrives while INPUT is between slices (inside still_waiting).
    auto answer = std::async(std::launch::async, [&] {
        return rig.hand_off.wait_input_line(
            [&] {
                // The old value of polls is compared, so the third call hands the line over. It
                // does so on the waiting thread itself, which means wait_input_line must not hold
                // a lock that hand_off needs while it calls still_waiting.
                if (polls++ == 2) rig.hand_off.hand_off("42");
                return true;
            },
            1ms);
    });
    // The limited wait reports a lost line as a failure; get() alone would simply block.
    ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(answer.get(), "42");
    rig.hand_off.end_input();
    EXPECT_FALSE(rig.inline_input_active.load());
}

TEST(InputHandOffTest, AnAnswerWaitsForEntersClickToCutTheSpeechFirst) {
    // A click that never comes holds the answer back for its 0.2 s at most
    // (a lower bound, which load can only lengthen).
    HandOffRig rig;
    rig.hand_off.begin_input();
    // The event is never set and no one else holds it, so only the time limit can release the
    // answer.
    rig.hand_off.hand_off("7", std::nullopt, std::make_shared<Event>());
    const auto start = std::chrono::steady_clock::now();
    // An empty still_waiting is allowed; the wait then goes on without asking it.
    EXPECT_EQ(rig.hand_off.wait_input_line({}, 1ms), "7");
    // The clock was started after the hand-off, so a hold counted from the hand-off would measure
    // slightly under 0.2 s here. The 10 ms of slack cover that.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
    rig.hand_off.end_input();

    // A click already taken lets it through.
    rig.hand_off.begin_input();
    auto cut = std::make_shared<Event>();
    cut->set();
    rig.hand_off.hand_off("8", std::nullopt, cut);
    EXPECT_EQ(rig.hand_off.wait_input_line({}, 1ms), "8");
    rig.hand_off.end_input();
}

TEST(InputHandOffTest, InputEndsWithoutALineWhenTheRunStopsOrIsWoken) {
    HandOffRig rig;
    rig.hand_off.begin_input();
    // still_waiting says no at its first call, which ends the wait with nullopt.
    EXPECT_EQ(rig.hand_off.wait_input_line([] { return false; }, 1ms), std::nullopt);

    // This has to come before the thread starts. begin_input forgets an earlier wake-up, so
    // calling it inside the thread could wipe out the wake_input below.
    rig.hand_off.begin_input();
    // With a slice of one hour the polling cannot end this wait within the 5 s allowed; only the
    // wake-up can.
    auto woken = std::async(std::launch::async, [&] { return rig.hand_off.wait_input_line([] { return true; }, 1h); });
    std::this_thread::sleep_for(20ms);
    rig.hand_off.wake_input();
    ASSERT_EQ(woken.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(woken.get(), std::nullopt);
}

TEST(InputHandOffTest, AnAnswerLeftFromAnEarlierInputIsNotTakenByTheNext) {
    HandOffRig rig;
    rig.hand_off.begin_input();
    rig.hand_off.hand_off("old");
    rig.hand_off.begin_input();  // the next INPUT forgets it
    EXPECT_EQ(rig.hand_off.wait_input_line([] { return false; }, 1ms), std::nullopt);
}

TEST(InputHandOffTest, AbortDropsOnlyWhatIsPendingThen) {
    HandOffRig rig;
    rig.hand_off.hand_off("PRINT 1");
    // Setting the flag by hand steers "5" to INPUT, so that one line is pending on each side when
    // abort_pending runs. Clearing it afterwards sends "PRINT 2" to the loop again.
    rig.inline_input_active = true;
    rig.hand_off.hand_off("5");
    rig.hand_off.abort_pending();
    rig.inline_input_active = false;
    rig.hand_off.hand_off("PRINT 2");
    auto line = rig.hand_off.wait_loop_line();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "PRINT 2");
    // "PRINT 2" came out first and nothing is left behind it, so "PRINT 1" is gone and not merely
    // delayed.
    EXPECT_EQ(rig.hand_off.queued_loop_lines(), 0u);
    rig.inline_input_active = true;
    EXPECT_EQ(rig.hand_off.wait_input_line([] { return false; }, 1ms), std::nullopt);
}

TEST(InputHandOffTest, EveryAnswerReachesInputWhileTheLoopWaitsToo) {
    HandOffRig rig;
    // The loop waits on the same hand-off the whole time; none of the
    // answers may reach it or be lost between INPUT's polls.
    auto loop = std::async(std::launch::async, [&] { return rig.hand_off.wait_loop_line(); });
    constexpr int kRounds = 300;
    // Starts at -1 so that the typing side waits even for round 0.
    std::atomic<int> requested{-1};
    auto input = std::async(std::launch::async, [&] {
        std::vector<std::string> got;
        for (int i = 0; i < kRounds; ++i) {
            rig.hand_off.begin_input();
            // Published only after begin_input. A line handed off earlier would go to the loop in
            // the first round, and in a later one begin_input would forget it.
            requested = i;
            auto line = rig.hand_off.wait_input_line([] { return true; }, 1ms);
            // A round without an answer still adds an entry, so got keeps one entry per round and
            // the index below names the round that failed.
            got.push_back(line.value_or("<none>"));
        }
        rig.hand_off.end_input();
        return got;
    });
    // Rounds 1, 4, 7 and so on pause first, for 300 to 1270 microseconds, which lies on both sides
    // of INPUT's 1 ms slice. Round 1 waits 300 + 97 = 397, round 10 waits 300 + 970 = 1270. The
    // other rounds hand off as soon as the request is seen.
    for (int i = 0; i < kRounds; ++i) {
        while (requested.load() != i) std::this_thread::yield();
        // Sometimes at once, sometimes while INPUT is inside a poll.
        if (i % 3 == 1) std::this_thread::sleep_for(std::chrono::microseconds(300 + 97 * (i % 11)));
        EXPECT_EQ(rig.hand_off.hand_off(std::to_string(i)), InputHandOff::Owner::Input);
    }
    ASSERT_EQ(input.wait_for(20s), std::future_status::ready);
    const std::vector<std::string> got = input.get();
    for (int i = 0; i < kRounds; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], std::to_string(i));
    // A timeout at zero wait means the loop's thread has not returned, so it took none of the 300
    // answers.
    EXPECT_EQ(loop.wait_for(0s), std::future_status::timeout) << "a line reached the loop";
    // The loop must be released before the test ends, because the destructor of a future from
    // std::async blocks until its thread is done.
    rig.hand_off.stop();
    ASSERT_EQ(loop.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(loop.get().has_value());
}

TEST(InputHandOffTest, AWakeUpDuringThePromptEndsTheWaitThatFollows) {
    // An interrupt or a mode switch while the prompt is still spoken: the
    // wait must not begin as if nothing had happened.
    for (const bool abort : {false, true}) {
        HandOffRig rig;
        rig.hand_off.begin_input();
        if (abort) rig.hand_off.abort_pending();
        else rig.hand_off.wake_input();
        // still_waiting keeps saying yes and no line is handed off, so only the remembered wake-up
        // can end this wait.
        auto waited = std::async(std::launch::async, [&] { return rig.hand_off.wait_input_line([] { return true; }, 1ms); });
        ASSERT_EQ(waited.wait_for(5s), std::future_status::ready) << abort;
        EXPECT_EQ(waited.get(), std::nullopt);
        // The next request starts afresh.
        rig.hand_off.begin_input();
        rig.hand_off.hand_off("8");
        // Getting "8" shows that begin_input cleared the remembered wake-up; otherwise this wait
        // would end empty like the one before.
        EXPECT_EQ(rig.hand_off.wait_input_line([] { return true; }, 1ms), "8");
    }
}

TEST(InputHandOffTest, AnEditedLineGoesToTheLoopMarkedWhateverTheFlags) {
    for (const bool flags : {false, true}) {
        HandOffRig rig;
        rig.inline_input_active = flags;
        rig.interpreter_is_running = flags;
        rig.hand_off.hand_off_edited("10 PRINT 2");
        // This ordinary line does follow the flags. With both set it goes to INPUT and the loop's
        // queue is empty once the edited line is taken; with both clear it waits there as the one
        // line left.
        rig.hand_off.hand_off("PRINT 3");
        auto edited = rig.hand_off.wait_loop_line();
        ASSERT_TRUE(edited);
        EXPECT_EQ(edited->text, "10 PRINT 2");
        EXPECT_TRUE(edited->edited);
        EXPECT_EQ(rig.hand_off.queued_loop_lines(), flags ? 0u : 1u);
        // With the flags set there is no second line for the loop, and another wait_loop_line
        // would block for good.
        if (!flags) {
            auto typed = rig.hand_off.wait_loop_line();
            ASSERT_TRUE(typed);
            EXPECT_FALSE(typed->edited);
        }
    }
}

TEST(InputHandOffTest, StopEndsTheLoopsWait) {
    HandOffRig rig;
    auto waiting = std::async(std::launch::async, [&] { return rig.hand_off.wait_loop_line(); });
    std::this_thread::sleep_for(20ms);
    rig.hand_off.stop();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(waiting.get().has_value());
}

TEST(InputHandOffTest, ACommandKeyWaitsUntilTheLoopIsDoneWithTheLinesBeforeIt) {
    HandOffRig rig;
    // Nothing typed: a key may act at once.
    const std::uint64_t first = rig.hand_off.hold_for_command();
    EXPECT_TRUE(rig.hand_off.lines_done_before(first));
    // A hold that is not released keeps later lines from the loop, as the third line shows below.
    rig.hand_off.release_command(first);

    rig.hand_off.hand_off("10 PRINT 1");
    rig.hand_off.hand_off("20 PRINT 2");
    // The place marks a point in the order of lines: the two above lie before it, the one below
    // after it.
    const std::uint64_t place = rig.hand_off.hold_for_command();
    rig.hand_off.hand_off("30 PRINT 3");  // typed after the key
    EXPECT_FALSE(rig.hand_off.lines_done_before(place)) << "both lines still queued";
    ASSERT_EQ(rig.hand_off.wait_loop_line()->text, "10 PRINT 1");
    ASSERT_EQ(rig.hand_off.wait_loop_line()->text, "20 PRINT 2");
    EXPECT_FALSE(rig.hand_off.lines_done_before(place)) << "the second line is under way";
    // Asking for the next line means the second is done; the third waits
    // behind the key until it has acted.
    auto third = std::async(std::launch::async, [&] { return rig.hand_off.wait_loop_line(); });
    // This has to stay ahead of the next check. The 100 ms also give the thread time to ask for
    // its line, and it is that request which marks the second line as done.
    EXPECT_EQ(third.wait_for(100ms), std::future_status::timeout) << "a line overtook the key";
    EXPECT_TRUE(rig.hand_off.lines_done_before(place));
    rig.hand_off.release_command(place);
    ASSERT_EQ(third.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(third.get()->text, "30 PRINT 3");
}

TEST(InputHandOffTest, TheLoopIsStillOnlyOnceItHasWaitedAndThenDoneNothingForAWhile) {
    HandOffRig rig;
    const auto start = std::chrono::steady_clock::now();
    rig.hand_off.hand_off("FOR I=1 TO 1E9: NEXT");
    // Before the loop first waits (the greeting) it is never still.
    EXPECT_FALSE(rig.hand_off.loop_still_for(start + 24h, 1s));

    ASSERT_TRUE(rig.hand_off.wait_loop_line());
    rig.hand_off.hand_off("PRINT 2");  // queued behind the line under way
    // Read after the hand-off, so one second past this moment is at least one second past the last
    // activity.
    const auto typed = std::chrono::steady_clock::now();
    EXPECT_FALSE(rig.hand_off.loop_still_for(typed + 500ms, 1s));
    // A second after the last take or hand-off, the queued line untaken.
    EXPECT_TRUE(rig.hand_off.loop_still_for(typed + 1s, 1s));
    EXPECT_EQ(rig.hand_off.queued_loop_lines(), 1u);
    // Still does not mean done: one line is under way and one is queued, so a key pressed now
    // would have to wait.
    EXPECT_FALSE(rig.hand_off.lines_done_before(rig.hand_off.hold_for_command()));
}

TEST(InputHandOffTest, DroppedLinesHoldNoCommand) {
    HandOffRig rig;
    rig.hand_off.hand_off("PRINT 1");
    const std::uint64_t place = rig.hand_off.hold_for_command();
    EXPECT_FALSE(rig.hand_off.lines_done_before(place));
    rig.hand_off.abort_pending();
    // Dropped lines count as done although the loop never took them. Otherwise a held key would
    // wait for lines that can no longer arrive.
    EXPECT_TRUE(rig.hand_off.lines_done_before(place));
}

TEST(CommandWordsTest, RunStartingWordsAndTheReadyRule) {
    struct Case {
        const char* line;
        bool suppress_ready, starts_run, is_cont;
    };
    // Case and outer blanks do not matter, but the word must be whole: RUNX, CONTINUE and GOTOX
    // are nothing special. GOTO and GOSUB start a run without suppressing Ready, while RUN and
    // CONT do both.
    for (const Case& c : {Case{"RUN", true, true, false}, Case{" run 10 ", true, true, false},
                          Case{"RUNX", false, false, false}, Case{"cont", true, true, true},
                          Case{" Cont ", true, true, true}, Case{"CONTINUE", false, false, false},
                          Case{"GOTO 20", false, true, false}, Case{"gosub 100", false, true, false},
                          Case{"GOTOX", false, false, false}, Case{"PRINT 2+2", false, false, false},
                          Case{"", false, false, false}}) {
        const CommandWords w = classify_command(c.line);
        EXPECT_EQ(w.suppress_ready, c.suppress_ready) << c.line;
        EXPECT_EQ(w.starts_run, c.starts_run) << c.line;
        EXPECT_EQ(w.is_cont, c.is_cont) << c.line;
    }
}

}  // namespace
}  // namespace tolvan
