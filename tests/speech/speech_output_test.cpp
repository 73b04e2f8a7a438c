// Program output and INPUT prompt speech: speech control sequences and
// segment speech against the real speech worker (recording voice) and the
// real sound manager (fake mixer).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "language/lang.h"
#include "speech/front_ends.h"
#include "speech/segment_speech.h"
#include "speech/speech_markup.h"
#include "speech/support/front_end_rig.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Strings = std::vector<std::string>;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const std::string kPause(SEMICOLON_BREAK);

// The rig supplies the front end, the window, the fake mixer and logs of requests and spoken text,
// and is built anew for each test.
class SpeechOutputTest : public ::testing::Test {
protected:
    void SetUp() override { set_language("en"); }
    front_test::FrontEndRig rig_;
};

// One sequence with the pitch in force before it and the pitch returned after it. Requests are
// compared as printed text, such as "SOUND [440] 200 1" for frequencies, milliseconds and shape.
struct CommandCase {
    std::string cmd;
    std::string param;
    std::int64_t pitch_in;
    Strings requests;
    std::int64_t pitch_out;
};

TEST_F(SpeechOutputTest, CommandsPutTheirSoundAndWaitForIt) {
    // A click number of 25 is held to 19, and a missing one means 0. A tone reads as frequency,
    // then /length, then *shape, with 1300 ms and shape 0 by default; the reverse order is
    // refused. W counts units of 50 ms with a minimum of one, so 4 gives 200 and 0 gives 50.
    // Refused parameters make no sound and leave the pitch as it was. Letters must be capitals
    // here, although the walk through output text also takes "!%p".
    const std::vector<CommandCase> cases = {
        {"E", "25", 56, {"CLICK 19@56"}, 56},
        {"E", "", 80, {"CLICK 0@80"}, 80},
        {"T", "440/200*1", 56, {"SOUND [440] 200 1"}, 56},
        {"T", "440.", 56, {"SOUND [440] 1300 0"}, 56},
        {"W", "", 56, {"SOUND [] 50 5"}, 56},
        {"W", "0", 56, {"SOUND [] 50 5"}, 56},
        {"W", "4", 56, {"SOUND [] 200 5"}, 56},
        {"T", "440*1/200", 56, {}, 56},
        {"T", "", 56, {}, 56},
        {"W", "10.", 56, {}, 56},
        {"E", "1.5", 66, {}, 66},
        {"P", "2:3", 66, {}, 66},
        {"Q", "5", 56, {}, 56},
        {"e", "5", 56, {}, 56},
    };
    for (const auto& c : cases) {
        rig_.clear();
        EXPECT_EQ(rig_.front().execute_scs_command(c.cmd, c.param, c.pitch_in), c.pitch_out) << c.cmd << c.param;
        EXPECT_EQ(rig_.requests(), c.requests) << c.cmd << c.param;
    }
    const auto plays = rig_.mixer().plays();
    ASSERT_GE(plays.size(), 4u);
    EXPECT_EQ(plays[0].origin, rig_.sound_path("click19.wav"));
    EXPECT_EQ(plays[1].origin, "");  // resampled for the pitch period 80
    // Period 80 speeds a click up by 80/56, so 100 frames would come to 100 × 56/80 = 70.
    EXPECT_EQ(plays[1].frames, 70u);
    EXPECT_TRUE(rig_.spoken().empty());
}

TEST_F(SpeechOutputTest, PitchSequenceSetsTheInterpreterPitchWithoutWaiting) {
    // An empty or zero pitch falls back to the neutral 56, and a number too large for 64 bits
    // stops at the maximum instead of wrapping round.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"", 56}, {"0", 56}, {"300", 300}, {"80", 80}, {"99999999999999999999", std::numeric_limits<std::int64_t>::max()}};
    for (const auto& [param, expected] : cases) {
        // Starts from 10, a value no row expects, so a match proves that the call stored the new
        // pitch.
        rig_.window().interpreter_pitch = 10;
        EXPECT_EQ(rig_.front().execute_scs_command("P", param, 10), expected) << param;
        EXPECT_EQ(rig_.window().interpreter_pitch.load(), expected) << param;
    }
    rig_.window().has_interpreter = false;  // still the pitch of what follows
    EXPECT_EQ(rig_.front().execute_scs_command("P", "90", 56), 90);
    EXPECT_TRUE(rig_.requests().empty());
}

TEST_F(SpeechOutputTest, AChordSoundsAllItsNotesTogether) {
    EXPECT_EQ(rig_.front().execute_scs_command("T", "440:550:660", 56), 56);
    EXPECT_EQ(rig_.requests(), Strings{"SOUND [440,550,660] 1300 0"});
    const auto plays = rig_.mixer().plays();
    // Each note is a looped play of its own. They must start within 50 ms of the first and each
    // last the default 1300 ms.
    ASSERT_EQ(plays.size(), 3u);
    for (const auto& p : plays) {
        EXPECT_TRUE(p.loop);
        EXPECT_LT(p.started - plays[0].started, 50ms);
        ASSERT_TRUE(p.stopped.has_value());
        EXPECT_GE(*p.stopped - p.started, 1300ms);
    }
}

TEST_F(SpeechOutputTest, AKeyPressEndsAnEndlessPauseAndTheSpeakerGoesOn) {
    // The saturated count asks for a pause far beyond any clock; the wait
    // holds until the sound ends.
    std::thread key([&] {
        std::this_thread::sleep_for(300ms);
        rig_.press_key();
    });
    const auto start = Clock::now();
    rig_.front().execute_scs_command("W", "99999999999999999999", 56);
    const double took = seconds_since(start);
    key.join();
    EXPECT_GE(took, 0.3);
    // The length printed is 2 to the power 63, the nearest double to the largest 64-bit integer,
    // which a double cannot hold exactly.
    EXPECT_EQ(rig_.requests(), Strings{"SOUND [] 9223372036854775808 5"});
}

// The text is given twice: as shown on screen with sequences removed, and as the pieces sent to
// the voice. Each spoken entry starts with its middle pitch in brackets.
struct WalkCase {
    std::string text;
    std::int64_t pitch;
    std::string shown;
    Strings requests;
    Strings spoken;
    std::int64_t pitch_after;
};

TEST_F(SpeechOutputTest, OutputTextIsShownWithoutSequencesAndSpokenPieceByPiece) {
    // Period 80 gives 2 × (56 − 80) = −48, held to −40, and a quarter of that is −10.
    const std::string pitch80_markup = markup_envelope(-10, "a" + kPause + "b");
    // Removing a sequence leaves the blanks on both sides, hence two in "Hello  world", while the
    // spoken pieces are trimmed. In "Wait!%W10." the dot belongs to the parameter and spoils it,
    // so the sequence disappears without a pause. An unknown letter such as Q also vanishes but
    // still splits the text in two. "50!% off" holds no sequence and stays whole. A piece of pause
    // punctuation becomes a silent sound of 250 ms, and "...." yields nothing at all.
    const std::vector<WalkCase> cases = {
        {"Hello !%W10 world", 56, "Hello  world",
         {"SPEAK_BLOCKING@56 Hello", "SOUND [] 500 5", "SPEAK_BLOCKING@56 world"}, {"[0] Hello", "[0] world"}, 56},
        {"!%p80Hi", 56, "Hi", {"SPEAK_BLOCKING@80 Hi"}, {"[-10] Hi"}, 80},
        {"!%P80!%E3a;b", 56, "a;b", {"CLICK 3@80", "SPEAK_BLOCKING@80 markup:" + pitch80_markup},
         {"[-10] a" + kPause + "b"}, 80},
        {"Wait!%W10.", 56, "Wait", {"SPEAK_BLOCKING@56 Wait"}, {"[0] Wait"}, 56},
        {"x!%Q5y", 56, "xy", {"SPEAK_BLOCKING@56 x", "SPEAK_BLOCKING@56 y"}, {"[0] x", "[0] y"}, 56},
        {"50!% off", 56, "50!% off", {"SPEAK_BLOCKING@56 50!% off"}, {"[0] 50!% off"}, 56},
        {"One!%T440/100 ...!%E Two", 56, "One ... Two",
         {"SPEAK_BLOCKING@56 One", "SOUND [440] 100 0", "SOUND [] 250 5", "CLICK 0@56", "SPEAK_BLOCKING@56 Two"},
         {"[0] One", "[0] Two"}, 56},
        {"Sum: 5.", 66, "Sum: 5.", {"SPEAK_BLOCKING@66 Sum: 5"}, {"[-5] Sum: 5"}, 66},
        {"a; b", 66, "a; b", {"SPEAK_BLOCKING@66 markup:" + markup_envelope(-5, "a" + kPause + "b")},
         {"[-5] a" + kPause + "b"}, 66},
        {"Tom & Jerry", 56, "Tom & Jerry", {"SPEAK_BLOCKING@56 Tom & Jerry"}, {"[0] Tom &amp; Jerry"}, 56},
        {"x<y; z", 56, "x<y; z", {"SPEAK_BLOCKING@56 markup:" + markup_envelope(0, "x&lt;y" + kPause + "z")},
         {"[0] x&lt;y" + kPause + "z"}, 56},
        {"?!", 56, "?!", {"SOUND [] 250 5"}, {}, 56},
        {"....", 56, "....", {}, {}, 56},
        {"   ", 56, "   ", {}, {}, 56},
    };
    for (const auto& c : cases) {
        rig_.clear();
        // The window's pitch is set along with the argument, so that pitch_after shows what the
        // sequences changed and what they left alone.
        rig_.window().interpreter_pitch = c.pitch;
        EXPECT_EQ(FrontEnds::shown_text(c.text), c.shown) << c.text;
        rig_.front().speak_output_text(c.text, c.pitch);
        EXPECT_EQ(rig_.requests(), c.requests) << c.text;
        EXPECT_EQ(rig_.spoken(), c.spoken) << c.text;
        EXPECT_EQ(rig_.window().interpreter_pitch.load(), c.pitch_after) << c.text;
    }
}

TEST_F(SpeechOutputTest, APauseSequenceSilencesTheVoiceForItsLength) {
    const auto start = Clock::now();
    rig_.front().speak_output_text("Hello !%W10 world", 56);
    // W10 is ten units of 50 ms, so the whole call takes at least half a second.
    EXPECT_GE(seconds_since(start), 0.5);
    EXPECT_EQ(rig_.spoken(), (Strings{"[0] Hello", "[0] world"}));
}

TEST_F(SpeechOutputTest, PromptsWithoutSequencesAreOneUncleanedRequest) {
    // Without sequences a prompt keeps its question mark, unlike output text. Once it holds a
    // sequence it is walked piece by piece and cleaned, so "Age?" is sent as "Age", with the new
    // pitch 100.
    rig_.front().speak_prompt_text("Your name?", 70);
    EXPECT_EQ(rig_.requests(), Strings{"SPEAK_BLOCKING@70 Your name?"});
    EXPECT_EQ(rig_.spoken(), Strings{"[-7] Your name?"});
    rig_.clear();
    rig_.front().speak_prompt_text("!%P100Age?", 70);
    EXPECT_EQ(rig_.requests(), Strings{"SPEAK_BLOCKING@100 Age"});
    EXPECT_EQ(rig_.window().interpreter_pitch.load(), 100);
}

TEST_F(SpeechOutputTest, SpeechCutOffByAKeyEndsThePiece) {
    std::thread key([&] {
        std::this_thread::sleep_for(100ms);
        rig_.press_key();
    });
    const auto start = Clock::now();
    rig_.front().speak_one_segment(std::string(3000, 'a'), 56);  // about 3 s of speech
    key.join();
    // The key comes after 100 ms, so ending under 2.5 s shows that the wait did not last for the
    // full text. The single request shows that the piece was not sent again.
    EXPECT_LT(seconds_since(start), 2.5);
    EXPECT_EQ(rig_.requests().size(), 1u);
}

TEST(SpeechOutputLimits, WaitsEndAtTheirBoundsWhenNoSoundEnds) {
    set_language("en");
    // With no one serving sounds the events are never set, so each wait has to run out by its own
    // limit.
    front_test::FrontEndRig rig(/*serve_sounds=*/false);
    struct Bound {
        std::string cmd, param;
        double seconds;
    };
    // The shortest pause is 50 ms and its wait allows one second more, giving 1.05. The click and
    // this short tone are given up after 2 s. The upper bound of one extra second catches a limit
    // that has grown.
    for (const Bound& b : {Bound{"W", "0", 1.05}, Bound{"E", "1", 2.0}, Bound{"T", "440/100", 2.0}}) {
        const auto start = Clock::now();
        rig.front().execute_scs_command(b.cmd, b.param, 56);
        const double took = seconds_since(start);
        EXPECT_GE(took, b.seconds) << b.cmd << b.param;
        EXPECT_LT(took, b.seconds + 1.0) << b.cmd << b.param;
    }
    // The punctuation pause waits 0.3 s at most and keeps the GUI going.
    const auto start = Clock::now();
    rig.front().speak_one_segment("...", 56);
    const double took = seconds_since(start);
    EXPECT_GE(took, 0.3);
    EXPECT_LT(took, 1.0);
    // The window's pending events must have been handled during the wait, so that the interface
    // does not freeze while the pause lasts.
    EXPECT_GT(rig.window().pending_event_calls.load(), 0);
}

}  // namespace
}  // namespace tolvan
