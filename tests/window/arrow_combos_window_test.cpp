// Arrow and Space combinations and the keyboard ports while a program runs:
// keys held and released on the X keyboard, the codes the program reads
// with KEY$, the clicks taken by the sound worker, and the ports' bytes as
// the interpreter's INP gets them.
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "console/output_area.h"
#include "console/virtual_screen.h"
#include "window/support/program_run_fixture.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

// The click counts compare whole request strings with this one, so a request with other wording is
// not counted as a click.
const std::string kClick = "CLICK 2";
// Prints the code of every key it reads, one per row.
const std::string kKeyEcho = "10 K$=KEY$\n20 IF K$<>\"\" THEN PRINT ASC(K$)\n30 GOTO 10";

// Arrow codes expected below are sums: 128, plus 1 for Up, 2 for Down, 4 for Left, 8 for Right, 16
// for Shift and 32 for Space. Left with Up is 128 + 4 + 1 = 133.
class ArrowCombosWindowTest : public ProgramRunFixture {
protected:
    // Must stay void, because a failing ASSERT returns without a value. The last wait matters
    // most: simulated keys go to whichever window has the focus, so none may be sent before
    // key_sink has it.
    void run(const std::string& program) {
        open_ready();
        set_program(program);
        frame->runs().run_program();
        ASSERT_TRUE(wait_loop_running());
        ASSERT_TRUE(pump_until([&] { return focused(frame->key_sink); }));
    }
    // The codes printed so far.
    std::vector<int> codes() const {
        std::vector<int> out;
        std::string row;
        // The added newline closes the last row, which would otherwise be left in the buffer and
        // lost.
        for (const char c : frame->output_area().output_screen_text() + "\n") {
            if (c != '\n') {
                row += c;
                continue;
            }
            const auto first = row.find_first_not_of(' ');
            const auto last = row.find_last_not_of(' ');
            // A blank row has no first non-space character and is skipped. Other rows are trimmed,
            // so " 132 " becomes 132.
            if (first != std::string::npos) {
                const std::string digits = row.substr(first, last - first + 1);
                // Only rows made wholly of digits count, which keeps prompts and messages out; a
                // row such as "1 2" is dropped too, for its inner space.
                if (digits.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::stoi(digits));
            }
            row.clear();
        }
        return out;
    }
    int clicks_since(std::size_t from) const {
        int n = 0;
        for (const std::string& r : requests_since(from)) n += r == kClick;
        return n;
    }
    // Keys as a user holds them: each action is followed by a pause that
    // lets the evaluations run.
    void settle() { pump_for(std::chrono::milliseconds(80)); }
    // Asks the interpreter's keyboard callback directly, so a port can be read without the BASIC
    // program executing INP, and also after the run has ended.
    std::int64_t port(std::int64_t number) const { return frame->runs().interpreter()->inp_keyboard_callback(number); }
};

// One row of the table: keys plays the gesture with the simulator and the fixture's settle, codes
// is the exact list the program must print, and clicks is the exact number of click requests.
struct ComboCase {
    const char* name;
    // Poked into memory before the gesture: 0 leaves the key clicks on, 1 turns them off.
    int key_click_off;
    std::function<void(wxUIActionSimulator&, const std::function<void()>&)> keys;
    std::vector<int> codes;
    int clicks;
};

TEST_F(ArrowCombosWindowTest, EachDistinctCombinationReachesTheProgramOnce) {
    run(kKeyEcho);
    const ComboCase cases[] = {
        {"Left held and repeated, released, pressed again", 0,
         [](wxUIActionSimulator& sim, const auto& settle) {
             // Three presses with no release between them stand for auto-repeat and give a single
             // 132. The second 132 comes from the press after the release.
             for (int i = 0; i < 3; ++i) {
                 sim.KeyDown(WXK_LEFT);
                 settle();
             }
             sim.KeyUp(WXK_LEFT);
             settle();
             sim.KeyDown(WXK_LEFT);
             settle();
             sim.KeyUp(WXK_LEFT);
         },
         {132, 132}, 2},
        {"Left, then Up; Up again while Left stays", 0,
         [](wxUIActionSimulator& sim, const auto& settle) {
             // Left gives 132 and adding Up gives 133. Letting go of Up and pressing it again adds
             // nothing while Left stays down, neither another 133 nor a 132 for Left alone.
             sim.KeyDown(WXK_LEFT);
             settle();
             sim.KeyDown(WXK_UP);
             settle();
             sim.KeyUp(WXK_UP);
             settle();
             sim.KeyDown(WXK_UP);
             settle();
             sim.KeyUp(WXK_UP);
             sim.KeyUp(WXK_LEFT);
         },
         {132, 133}, 2},
        {"Shift+Left", 0,
         [](wxUIActionSimulator& sim, const auto& settle) {
             // Shift alone prints nothing; with Left the code is 132 + 16 = 148.
             sim.KeyDown(WXK_SHIFT);
             settle();
             sim.KeyDown(WXK_LEFT, wxMOD_SHIFT);
             settle();
             sim.KeyUp(WXK_LEFT, wxMOD_SHIFT);
             sim.KeyUp(WXK_SHIFT);
         },
         {148}, 1},
        {"Space alone: at its release, without a click", 0,
         [](wxUIActionSimulator& sim, const auto& settle) {
             // While Space is down it may still become part of a combination, so its plain 32
             // waits for the release.
             sim.KeyDown(WXK_SPACE);
             settle();
             sim.KeyUp(WXK_SPACE);
         },
         {32}, 0},
        {"Space held, then Left, Down and Right", 0,
         [](wxUIActionSimulator& sim, const auto& settle) {
             // Each arrow joins those already held: 128 + 32 + 4 = 164, then + 2 = 166, then + 8 =
             // 174. Space has been used in a combination, so its release adds no 32.
             sim.KeyDown(WXK_SPACE);
             settle();
             sim.KeyDown(WXK_LEFT);
             settle();
             sim.KeyDown(WXK_DOWN);
             settle();
             sim.KeyDown(WXK_RIGHT);
             settle();
             sim.KeyUp(WXK_LEFT);
             sim.KeyUp(WXK_DOWN);
             sim.KeyUp(WXK_RIGHT);
             settle();
             sim.KeyUp(WXK_SPACE);
         },
         {164, 166, 174}, 3},
        {"clicks off: Shift+Space still clicks, Left is silent", 1,
         [](wxUIActionSimulator& sim, const auto& settle) {
             // Shift+Space gives 27 and the one expected click even with clicks off. The pause
             // after both releases keeps Shift out of the Left that follows.
             sim.KeyDown(WXK_SHIFT);
             settle();
             sim.KeyDown(WXK_SPACE, wxMOD_SHIFT);
             settle();
             sim.KeyUp(WXK_SPACE, wxMOD_SHIFT);
             sim.KeyUp(WXK_SHIFT);
             settle();
             sim.KeyDown(WXK_LEFT);
             settle();
             sim.KeyUp(WXK_LEFT);
         },
         {27, 132}, 1},
    };
    // All cases share one run and one output, so each notes how many codes and requests were there
    // before its keys and checks only what came later.
    for (const ComboCase& c : cases) {
        frame->runs().memory_map()->poke(51257, c.key_click_off);
        const std::size_t before = codes().size();
        const std::size_t from = mark();
        {
            wxUIActionSimulator sim;
            c.keys(sim, [this] { settle(); });
        }
        // Waits only until enough codes are there; the exact comparison comes after a further
        // pause, so that a surplus code or click has time to show up and fail the case.
        ASSERT_TRUE(pump_until([&] { return codes().size() >= before + c.codes.size(); }))
            << c.name << " " << frame->output_area().output_screen_text();
        pump_for(std::chrono::milliseconds(150));
        const std::vector<int> all = codes();
        EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(before), all.end()), c.codes) << c.name;
        EXPECT_EQ(clicks_since(from), c.clicks) << c.name << ::testing::PrintToString(requests_since(from));
        // The arrows must reach the program without opening the virtual screen.
        EXPECT_FALSE(frame->virtual_screen().active()) << c.name;
    }
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

TEST_F(ArrowCombosWindowTest, UpAndDownTogetherAreACombinationNotAReview) {
    run(kKeyEcho);
    {
        wxUIActionSimulator sim;
        // No pause between the two presses, so both keys are down when they are evaluated: one
        // code, 128 + 1 + 2 = 131, and no separate code for Up.
        sim.KeyDown(WXK_UP);
        sim.KeyDown(WXK_DOWN);
        settle();
        sim.KeyUp(WXK_DOWN);
        sim.KeyUp(WXK_UP);
    }
    ASSERT_TRUE(pump_until([&] { return !codes().empty(); }));
    pump_for(std::chrono::milliseconds(150));
    EXPECT_EQ(codes(), std::vector<int>{131});
    EXPECT_FALSE(frame->virtual_screen().active());
    press_key(WXK_F1, wxMOD_SHIFT);
    ASSERT_TRUE(wait_run_over());
}

TEST_F(ArrowCombosWindowTest, PortsReportTheHeldKeys) {
    // The program never reads the keyboard, so the port values depend on the held keys alone.
    run("10 GOTO 10");
    wxUIActionSimulator sim;
    // The order of the three bytes in every comparison below: 0x89, 0x8A, 0x8C.
    const auto ports = [&] { return std::vector<std::int64_t>{port(0x89), port(0x8A), port(0x8C)}; };
    using Bytes = std::vector<std::int64_t>;
    EXPECT_EQ(ports(), (Bytes{0, 0, 0})) << "nothing held";

    sim.KeyDown(WXK_SPACE);
    settle();
    EXPECT_EQ(ports(), (Bytes{128, 0, 0})) << "Space, classic";
    sim.KeyUp(WXK_SPACE);
    settle();

    sim.KeyDown(WXK_F6);
    settle();
    EXPECT_EQ(ports(), (Bytes{0, 32, 0})) << "F6 is Backspace";
    // F6 stays down, so its 32 remains and Delete and Enter together add 192, making 224.
    sim.KeyDown(WXK_DELETE);
    sim.KeyDown(WXK_RETURN);
    settle();
    EXPECT_EQ(ports(), (Bytes{0, 224, 0})) << "Backspace, Delete and Enter";
    sim.KeyUp(WXK_RETURN);
    sim.KeyUp(WXK_DELETE);
    sim.KeyUp(WXK_F6);
    settle();
    EXPECT_EQ(ports(), (Bytes{0, 0, 0})) << "all released";

    sim.KeyDown(WXK_SHIFT);
    sim.KeyDown(WXK_UP, wxMOD_SHIFT);
    sim.KeyDown(WXK_LEFT, wxMOD_SHIFT);
    settle();
    // Up is 1, Left is 4 and Shift is 64 here, in sum 69. Shift's bit differs from the 16 it adds
    // to a KEY$ code.
    EXPECT_EQ(ports(), (Bytes{0, 0, 69})) << "Up and Left with Shift";
    // Other port numbers read 0 even while keys are held.
    EXPECT_EQ(port(0x8B), 0);
    EXPECT_EQ(port(0), 0);
    sim.KeyUp(WXK_LEFT, wxMOD_SHIFT);
    sim.KeyUp(WXK_UP, wxMOD_SHIFT);
    sim.KeyUp(WXK_SHIFT);
    settle();
    EXPECT_EQ(ports(), (Bytes{0, 0, 0}));

    // F is a letter for the program in the classic type: no dot bit.
    sim.KeyDown('F');
    settle();
    EXPECT_EQ(port(0x89), 0) << "F, classic";
    sim.KeyUp('F');
    settle();

    // The run's end lets go of whatever is still held.
    sim.KeyDown(WXK_RIGHT);
    sim.KeyDown(WXK_SPACE);
    settle();
    EXPECT_EQ(ports(), (Bytes{128, 0, 8}));
    // The run is interrupted by a call and not by a key, so Right and Space are still physically
    // down when the ports are read again and must already give 0.
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
    EXPECT_EQ(ports(), (Bytes{0, 0, 0})) << "after the run";
    // The X server keeps simulated keys pressed until they are released, so they are let go here
    // or they would stay down after the test.
    sim.KeyUp(WXK_SPACE);
    sim.KeyUp(WXK_RIGHT);
    settle();
}

TEST_F(ArrowCombosWindowTest, BrailleTypingAddsTheDotKeysToSpace) {
    run("10 GOTO 10");
    frame->keyboard().on_set_keyboard_type("braille");
    ASSERT_TRUE(frame->keyboard().is_braille_currently_active());
    // The loaded table decides which keys form chords; without F and J among them the sum expected
    // below would not hold.
    if (!frame->keyboard().braille_handler() || !frame->keyboard().braille_handler()->is_chord_key('F') ||
        !frame->keyboard().braille_handler()->is_chord_key('J'))
        GTEST_SKIP() << "no Braille table with F and J as chord keys";
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_SPACE);
    settle();
    EXPECT_EQ(port(0x89), 128) << "Space, Braille typing";
    sim.KeyDown('F');
    sim.KeyDown('J');
    settle();
    // Space keeps its 128 and the two dot keys add 9, in sum 137. In the classic type the same F
    // left this port at 0.
    EXPECT_EQ(port(0x89), 137) << "F and J with Space";
    sim.KeyUp('J');
    sim.KeyUp('F');
    sim.KeyUp(WXK_SPACE);
    settle();
    EXPECT_EQ(port(0x89), 0);
    frame->keyboard().on_set_keyboard_type("classic");
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
}

}  // namespace
}  // namespace tolvan::testing
