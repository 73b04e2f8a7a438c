// A chord typed at a person's pace into a speaking program costs only the
// line its modifier cut: while the modifier is held alone the program's
// next line waits, so the letter's echo, or the menu the letter opens,
// comes first and that line is then said once, whole. A modifier released
// alone lets the line go on; one rested on holds it only a while.
#include <wx/uiaction.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/logic/program_speech_rule.h"
#include "input/keyboard.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

using namespace std::chrono_literals;

const std::string kSpeakingLines = "10 FOR I=1 TO 40\n20 PRINT \"THIS IS LINE\";I;\"OF THE RUN\"\n30 K$=KEY$\n40 NEXT I";
const std::string kSpokenLine = "THIS IS LINE";

// The number of the program's line a voice call says; none for other words.
std::optional<int> program_line_said(const RecordedSpeak& call) {
    std::size_t at = call.text.find(kSpokenLine);
    if (at == std::string::npos) return std::nullopt;
    at += kSpokenLine.size();
    while (at < call.text.size() && call.text[at] == ' ') ++at;
    int n = 0;
    bool digits = false;
    for (; at < call.text.size() && call.text[at] >= '0' && call.text[at] <= '9'; ++at, digits = true)
        n = n * 10 + (call.text[at] - '0');
    if (!digits) return std::nullopt;
    return n;
}

class ChordHoldTest : public ProgramRunFixture {};

TEST_F(ChordHoldTest, TheLineAfterAModifiersCutWaitsForTheChordAndIsSaidOnceWhole) {
    enum class Then { letter, menu_letter, release, rest };
    struct Case {
        const char* what;
        int modifier;
        Then then;
        const char* first_words;  // what comes between the cut and the next line
    };
    const Case cases[] = {
        {"Shift, then K 150 ms later", WXK_SHIFT, Then::letter, "K"},
        {"Alt, then the File menu's letter 150 ms later", WXK_ALT, Then::menu_letter, "File"},
        {"Shift released alone", WXK_SHIFT, Then::release, nullptr},
        {"a bare Ctrl released alone", WXK_CONTROL, Then::release, nullptr},
        {"Shift rested on", WXK_SHIFT, Then::rest, nullptr},
    };
    voice_ms_per_char = 40.0;  // a line of the program takes a second
    open_ready();
    set_program(kSpeakingLines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t run_from = speech_log->size();
        frame->runs().run_program();
        ASSERT_TRUE(wait_loop_running());
        ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
        ASSERT_TRUE(pump_until([&] {
            const auto calls = speech_log->calls();
            for (std::size_t i = run_from; i < calls.size(); ++i)
                if (program_line_said(calls[i]) == 2) return true;
            return false;
        }));
        pump_for(300ms);  // well into line 2

        const std::size_t from = speech_log->size();
        wxUIActionSimulator sim;
        const long long down_ms = voice_clock_ms();
        sim.KeyDown(c.modifier);
        pump_for(c.then == Then::rest ? 2000ms : 150ms);
        const long long second_ms = voice_clock_ms();  // the letter or the release
        switch (c.then) {
            case Then::letter:
                sim.KeyDown('K');
                sim.KeyUp('K');
                sim.KeyUp(c.modifier);
                break;
            case Then::menu_letter:
                sim.KeyDown('F');
                sim.KeyUp('F');
                sim.KeyUp(c.modifier);
                ASSERT_TRUE(pump_until([&] { return frame->keyboard().box_holds_keyboard(); }));
                pump_for(500ms);
                sim.Char(WXK_ESCAPE);
                ASSERT_TRUE(pump_until([&] { return !frame->keyboard().box_holds_keyboard(); }));
                break;
            case Then::release:
            case Then::rest:
                sim.KeyUp(c.modifier);
                break;
        }
        ASSERT_TRUE(pump_until([&] {
            const auto calls = speech_log->calls();
            for (std::size_t i = from; i < calls.size(); ++i)
                if (program_line_said(calls[i]) == 4) return true;
            return false;
        }));
        const std::vector<RecordedSpeak> all = speech_log->calls();
        const std::vector<RecordedSpeak> calls(all.begin() + static_cast<long>(from), all.end());
        std::string heard;
        for (const RecordedSpeak& call : calls)
            heard += (call.cut ? "[cut] " : "") + std::to_string(call.time_ms - down_ms) + "ms " + call.text + "\n";
        SCOPED_TRACE(heard);
        press_key(WXK_F1, wxMOD_SHIFT);
        ASSERT_TRUE(wait_run_over());
        pump_for(200ms);

        // The modifier cut line 2 as it went down.
        ASSERT_FALSE(calls.empty());
        EXPECT_TRUE(calls.front().cut);
        EXPECT_LT(calls.front().time_ms, second_ms);
        // Line 3 handed to the voice once, and not cut before line 4.
        std::vector<std::size_t> line3;
        std::size_t line4 = calls.size();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (program_line_said(calls[i]) == 3) line3.push_back(i);
            if (program_line_said(calls[i]) == 4 && line4 == calls.size()) line4 = i;
        }
        EXPECT_EQ(line3.size(), 1u);
        if (line3.size() != 1) continue;
        for (std::size_t i = line3[0] + 1; i < line4; ++i) EXPECT_FALSE(calls[i].cut) << "line 3 was cut";
        const RecordedSpeak& next = calls[line3[0]];
        if (c.then == Then::rest) {
            // Held a while for a letter, then on while the Shift is still down.
            EXPECT_GE(next.time_ms - down_ms, kChordWait.count() - 50);
            EXPECT_LT(next.time_ms, second_ms);
        } else {
            EXPECT_GE(next.time_ms, second_ms) << "line 3 began before the chord's second key";
        }
        if (c.first_words) {
            bool came_first = false;
            for (std::size_t i = 1; i < line3[0]; ++i)
                came_first = came_first || calls[i].text.find(c.first_words) != std::string::npos;
            EXPECT_TRUE(came_first) << c.first_words << " did not come before line 3";
        }
    }
}

}  // namespace
}  // namespace tolvan::testing
