// The engine test host: its queue workers complete every request and its
// run helper stops a run that outlives its time limit.
#include <gtest/gtest.h>

#include "engine/support/test_host.h"

namespace tolvan {
namespace {

// Both delays are tried so that completion is seen with workers that answer at once and with
// workers that take 30 ms. The five-second waits are only upper bounds, as each returns once its
// event is set.
TEST(TestHostTest, WorkersCompleteSpeechAndSoundRequests) {
    for (auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(30)}) {
        test::TestHost::Config config;
        config.speech_delay = delay;
        config.sound_delay = delay;
        test::TestHost host(config);
        auto spoken = std::make_shared<Event>();
        host.speech_queue().put(SpeakBlocking{SpeechPayload("Ahoj"), 56, spoken});
        auto beeped = std::make_shared<Event>();
        host.sound_queue().put(BeepCmd{beeped});
        auto clicked = std::make_shared<Event>();
        host.sound_queue().put(make_click(3, 56, clicked));
        EXPECT_TRUE(spoken->wait_for(std::chrono::seconds(5)));
        EXPECT_TRUE(beeped->wait_for(std::chrono::seconds(5)));
        EXPECT_TRUE(clicked->wait_for(std::chrono::seconds(5)));
        // The workers run on their own threads, so the snapshot must come after all three waits;
        // taken earlier, its lists could still be incomplete.
        const auto rec = host.recording();
        EXPECT_EQ(rec.spoken_texts, std::vector<std::string>{"Ahoj"});
        EXPECT_EQ(rec.sound_kinds, (std::vector<std::string>{"BEEP", "CLICK"}));
    }
}

// One add_input_answers call scripts one INPUT call, covering both variables. The second request
// finds the script used up and gets one empty text per variable, yet is still recorded.
TEST(TestHostTest, ScriptedAnswersAndKeys) {
    test::TestHost host;
    host.add_input_answers({"1", "X"});
    const std::vector<InputVarDescriptor> vars{{"A", false}, {"B$", true}};
    EXPECT_EQ(host.interp().input_callback("? ", vars), (std::vector<std::string>{"1", "X"}));
    EXPECT_EQ(host.interp().input_callback("? ", vars), (std::vector<std::string>{"", ""}));
    host.press_key("K");
    EXPECT_EQ(host.interp().key_callback(), "K");
    EXPECT_EQ(host.interp().key_callback(), "");
    EXPECT_EQ(host.recording().input_requests.size(), 2u);
}

TEST(TestHostTest, RunHelperStopsARunPastItsLimit) {
    test::TestHost host;
    // This entry ignores the loaded program and spins until is_running_ is cleared, so only the
    // host's stop after 50 ms can end it.
    host.run_entry = [](TolvanInterpreter& in) {
        in.is_running_ = true;
        while (in.is_running_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const auto result = host.run_program("10 PRINT 1\n20 GOTO 10\n", std::chrono::milliseconds(50));
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(host.interp().get_termination_reason(), std::optional<std::string>("interrupted"));
    // Two lines show that the default load ran even though the entry executed neither.
    EXPECT_EQ(host.interp().program_lines.size(), 2u);

    host.run_entry = [](TolvanInterpreter& in) { in.output_message("done"); };
    const auto quick = host.run();
    EXPECT_TRUE(quick.finished);
    EXPECT_FALSE(quick.error);
    EXPECT_EQ(host.recording().outputs.back().text, "done");
}

}  // namespace
}  // namespace tolvan
