/*
 * Table-driven checks of the two steps that speech text goes through: splitting it at "!%"
 * sequences into commands and plain text, and turning one command with its parameter into an
 * action that has a waiting time. The first table also checks the text left for display once the
 * sequences are removed. The second feeds the planner directly, so it can hold commands that the
 * splitting would not produce, such as a lower-case letter.
 */
#include "speech/speech_sequences.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolvan {
namespace {

// Digit runs too long for 64 bits are expected to stop at this value instead of wrapping or being
// refused, both for a pitch and for the milliseconds of a pause.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

struct SplitCase {
    std::string text;
    // Each segment is an upper-case command letter with its parameter, or the word "text" with a
    // run of plain text, in the order of the input.
    std::vector<ScsSegment> segments;
    std::string shown;
};

TEST(SpeechSequences, SplittingAndRemovalForDisplay) {
    const std::vector<SplitCase> cases = {
        {"Hello !%W10 world", {{"text", "Hello "}, {"W", "10"}, {"text", " world"}}, "Hello  world"},
        {"!%p80Hi", {{"P", "80"}, {"text", "Hi"}}, "Hi"},
        {"Price !%5 off", {{"text", "Price !%5 off"}}, "Price !%5 off"},
        {"end!%", {{"text", "end!%"}}, "end!%"},
        {"", {}, ""},
        {"plain text", {{"text", "plain text"}}, "plain text"},
        {"!%E!%t440/200*1!%w", {{"E", ""}, {"T", "440/200*1"}, {"W", ""}}, ""},
        {"Wait!%W10.", {{"text", "Wait"}, {"W", "10."}}, "Wait"},
        {"!%Q5x", {{"Q", "5"}, {"text", "x"}}, "x"},
        // "!%" before a non-letter stays; the search goes on one character later.
        {"!%!%W5", {{"text", "!%"}, {"W", "5"}}, "!%"},
        {"a!%T440:550:660 b", {{"text", "a"}, {"T", "440:550:660"}, {"text", " b"}}, "a b"},
        // Only ASCII letters open a sequence.
        {"!%\xc3\xa9x", {{"text", "!%\xc3\xa9x"}}, "!%\xc3\xa9x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_scs_segments(c.text), c.segments) << c.text;
        EXPECT_EQ(remove_scs_sequences(c.text), c.shown) << c.text;
    }
}

struct PlanCase {
    std::string cmd;
    std::string param;
    std::optional<ScsAction> action;
    // Compared only when an action is both expected and returned, so the 0 beside std::nullopt is
    // a filler.
    double wait_seconds;
};

TEST(SpeechSequences, CommandsReadTheirParameterWholeOrDoNothing) {
    // A pause or tone waits for its milliseconds plus one second, a tone for at least 2 seconds:
    // tones of 200, 1300 and 5000 ms give 2.0, 2.3 and 6.0. A pause is 50 ms per unit and at least
    // one unit long, so "10" is 500 ms and waits 1.5 seconds.
    const std::vector<PlanCase> cases = {
        {"E", "25", ScsClick{19}, 2.0},
        {"E", "", ScsClick{0}, 2.0},
        {"E", "007", ScsClick{7}, 2.0},
        {"E", "1.5", std::nullopt, 0},
        {"E", "99999999999999999999999", ScsClick{19}, 2.0},
        {"P", "", ScsSetPitch{56}, 0.0},
        {"P", "0", ScsSetPitch{56}, 0.0},
        {"P", "300", ScsSetPitch{300}, 0.0},
        {"P", "2:3", std::nullopt, 0},
        {"P", "99999999999999999999999", ScsSetPitch{kMax}, 0.0},
        {"T", "440/200*1", ScsTone{{440}, 200, 1}, 2.0},
        {"T", "440:550:660", ScsTone{{440, 550, 660}, 1300, 0}, 2.3},
        {"T", ":440", ScsTone{{440}, 1300, 0}, 2.3},
        {"T", "440.", ScsTone{{440}, 1300, 0}, 2.3},
        {"T", "440.5::.5", ScsTone{{440.5, 0.5}, 1300, 0}, 2.3},
        {"T", "0", ScsTone{{0}, 1300, 0}, 2.3},
        {"T", "440/5000", ScsTone{{440}, 5000, 0}, 6.0},
        {"T", "440/100", ScsTone{{440}, 100, 0}, 2.0},
        {"T", "440*1/200", std::nullopt, 0},  // the shape before the length
        {"T", "", std::nullopt, 0},
        {"T", "440*", std::nullopt, 0},
        {"T", "440/", std::nullopt, 0},
        {"T", "440/1.5", std::nullopt, 0},
        {"T", "/200", std::nullopt, 0},
        {"T", "1.2.3", std::nullopt, 0},
        {"T", ".", std::nullopt, 0},
        {"T", "4" + std::string(400, '0'), ScsTone{{std::numeric_limits<double>::max()}, 1300, 0}, 2.3},
        {"W", "", ScsPause{50}, 1.05},
        {"W", "0", ScsPause{50}, 1.05},
        {"W", "1", ScsPause{50}, 1.05},
        {"W", "10", ScsPause{500}, 1.5},
        {"W", "100", ScsPause{5000}, 6.0},
        {"W", "10.", std::nullopt, 0},
        {"W", "99999999999999999999999", ScsPause{kMax}, static_cast<double>(kMax) / 1000.0 + 1.0},
        {"Q", "5", std::nullopt, 0},
        {"e", "5", std::nullopt, 0},  // the walk upper-cases; a lower-case letter here does nothing
    };
    for (const auto& c : cases) {
        const auto action = plan_scs_command(c.cmd, c.param);
        EXPECT_EQ(action, c.action) << c.cmd << c.param;
        if (action && c.action) {
            EXPECT_DOUBLE_EQ(scs_wait_seconds(*action), c.wait_seconds) << c.cmd << c.param;
        }
    }
}

}  // namespace
}  // namespace tolvan
