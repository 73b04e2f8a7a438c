/*
 * Checks how speech text becomes markup with a pitch. A settings pitch and a program's pitch
 * period are combined into one absolute middle pitch from -10 to 10, with halves rounded to even.
 * Plain text is escaped and put in an envelope carrying that pitch, while text flagged as markup
 * passes unchanged if it holds one of the given markers and is wrapped unescaped if not.
 */
#include "speech/speech_markup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace tolvan {
namespace {

// (settings pitch, pitch period, absolute middle pitch)
using PitchCase = std::tuple<double, double, int>;

TEST(PitchConversion, TableOfSettingsPitchAndPitchPeriod) {
    // The rows fit one rule: take 2 × (56 − period), hold it within ±40, add 2 × (10 − settings
    // pitch), divide by 4, round halves to even, and hold the result within ±10. For settings
    // pitch 5 and period 50 that is 12 + 10 = 22, then 5.5, then 6. The first limit shows at pitch
    // 0 and period 255: −40 + 20 gives −5, where an unlimited period would give −10.
    const std::vector<double> periods{0, 46, 50, 54, 56, 57, 58, 60, 66, 76, 255};
    const std::vector<std::pair<double, std::vector<int>>> rows{
        {0, {10, 10, 8, 6, 5, 4, 4, 3, 0, -5, -5}},
        {5, {10, 8, 6, 4, 2, 2, 2, 0, -2, -8, -8}},
        {10, {10, 5, 3, 1, 0, 0, -1, -2, -5, -10, -10}},
        {15, {8, 2, 0, -2, -2, -3, -4, -4, -8, -10, -10}},
        {20, {5, 0, -2, -4, -5, -6, -6, -7, -10, -10, -10}},
    };
    for (const auto& [pitch, expected] : rows)
        for (std::size_t i = 0; i < periods.size(); ++i)
            EXPECT_EQ(pitch_period_to_absmiddle(pitch, periods[i]), expected[i])
                << "settings pitch " << pitch << ", pitch period " << periods[i];
}

TEST(PitchConversion, EdgeCasesAndHalvesToEven) {
    // "Combined" in these rows is the sum before the division by 4. Values such as 2, 6, 10 and 14
    // land on a half after it, which is where rounding to even differs from rounding away from
    // zero.
    const std::vector<PitchCase> cases{
        {10, 56, 0}, {10, 0, 10}, {10, 255, -10},  // neutral and the clamps
        {20, 56, -5}, {0, 56, 5},                  // a higher settings pitch lowers the voice
        {10, 54, 1},                               // combined 4
        {10, 55, 0},                               // combined 2: half to even
        {10, 58, -1},                              // combined -4
        {7, 56, 2},                                // combined 6 -> 1.5 -> 2
        {13, 56, -2},                              // combined -6 -> -1.5 -> -2
        {10, 51, 2},                               // combined 10 -> 2.5 -> 2
        {10, 49, 4},                               // combined 14 -> 3.5 -> 4
        {10, 57, 0},                               // combined -2 -> -0.5 -> 0
        {10, -1000, 10}, {10, 100000, -10},        // out-of-range periods are clamped
    };
    for (const auto& [pitch, period, expected] : cases)
        EXPECT_EQ(pitch_period_to_absmiddle(pitch, period), expected) << pitch << " / " << period;
}

TEST(PitchConversion, NoSettingsPitchYetCountsAsTen) {
    // A missing settings pitch must give the same result as 10, the neutral value, for high and
    // low periods alike.
    for (double period : {0.0, 50.0, 56.0, 57.0, 76.0})
        EXPECT_EQ(pitch_period_to_absmiddle(std::nullopt, period), pitch_period_to_absmiddle(10.0, period));
}

TEST(PitchConversion, NotANumberFails) {
    // A NaN compares false with every limit, so clamping cannot be relied on to catch it; it has
    // to be refused with an exception.
    EXPECT_THROW(pitch_period_to_absmiddle(10.0, std::nan("")), std::invalid_argument);
}

TEST(RoundHalfEven, Halves) {
    EXPECT_EQ(round_half_even(2.5), 2);
    EXPECT_EQ(round_half_even(3.5), 4);
    // Rounding halves upward would also give -2 here, so it takes 2.5 becoming 2 to tell the two
    // apart.
    EXPECT_EQ(round_half_even(-2.5), -2);
    EXPECT_EQ(round_half_even(-0.5), 0);
    EXPECT_EQ(round_half_even(2.6), 3);
    EXPECT_EQ(round_half_even(-2.4), -2);
}

TEST(Markup, EscapingAndEnvelope) {
    EXPECT_EQ(escape_markup_text("A & B <C>"), "A &amp; B &lt;C&gt;");
    EXPECT_EQ(escape_markup_text("&lt;"), "&amp;lt;");            // escaped again, read as five characters
    EXPECT_EQ(escape_markup_text("\"it's\""), "\"it's\"");         // quotes stay
    // Empty text still gets the full envelope.
    EXPECT_EQ(markup_envelope(0, ""), "<speak version=\"1.0\"><pitch absmiddle=\"0\"></pitch></speak>");
    EXPECT_EQ(markup_envelope(-5, "x"), "<speak version=\"1.0\"><pitch absmiddle=\"-5\">x</pitch></speak>");
}

TEST(Markup, BuildingByPayloadAndMarkers) {
    struct Case {
        SpeechPayload payload;
        // The two marker sets differ over sapi:prosody: the blocking set takes it as finished
        // markup, whereas the purge set wraps the same string in an envelope with the pitch.
        bool blocking;  // else the purge markers
        std::string expected;
    };
    const std::string pitch_markup = "<speak><pitch absmiddle=\"3\">x</pitch></speak>";
    const std::string prosody_markup = "<speak><prosody rate=\"fast\">x</prosody></speak>";
    const std::string sapi_markup = "<speak><sapi:prosody>x</sapi:prosody></speak>";
    // The flag decides about escaping, not the look of the text: a pitch tag in unflagged text is
    // escaped and read out. Flagged text holding just a break has no marker, so it is wrapped,
    // with its tag kept intact.
    const std::vector<Case> cases{
        {SpeechPayload("A & B <C>"), true, markup_envelope(0, "A &amp; B &lt;C&gt;")},
        {SpeechPayload("<pitch absmiddle=\"9\">"), true, markup_envelope(0, "&lt;pitch absmiddle=\"9\"&gt;")},
        {SpeechPayload("a<b", false), false, markup_envelope(0, "a&lt;b")},
        {SpeechPayload(pitch_markup, true), true, pitch_markup},
        {SpeechPayload(prosody_markup, true), false, prosody_markup},
        {SpeechPayload(sapi_markup, true), true, sapi_markup},
        {SpeechPayload(sapi_markup, true), false, markup_envelope(0, sapi_markup)},
        {SpeechPayload("a <break time=\"250ms\"/> b", true), false,
         markup_envelope(0, "a <break time=\"250ms\"/> b")},
        {SpeechPayload("", true), true, markup_envelope(0, "")},
    };
    for (const auto& c : cases) {
        const auto result = c.blocking ? build_markup(c.payload, 0, BLOCKING_MARKUP_MARKERS)
                                       : build_markup(c.payload, 0, PURGE_MARKUP_MARKERS);
        EXPECT_EQ(result, c.expected) << c.payload.text;
    }
}

TEST(Markup, ExampleWithNeutralPitch) {
    // Joins the two halves: settings pitch 10 and period 56 are both neutral, which gives
    // absmiddle 0.
    EXPECT_EQ(build_markup(SpeechPayload("A & B <C>"), pitch_period_to_absmiddle(10.0, 56), BLOCKING_MARKUP_MARKERS),
              "<speak version=\"1.0\"><pitch absmiddle=\"0\">A &amp; B &lt;C&gt;</pitch></speak>");
}

}  // namespace
}  // namespace tolvan
