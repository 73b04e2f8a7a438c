// The arrow and Space combinations as a running program receives them:
// each scripted run of presses, evaluations and releases gives the trace of
// what the window is told to do (pass on, evaluate after n ms, store a code
// with or without a click, store Space at its release).
#include "input/logic/arrow_combos.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// Plays scripted key steps into ArrowCombos and compares what comes out, as short strings, with an
// expected trace. A press either passes or asks for an evaluation after a delay, the evaluation
// turns the keys held at that moment into a code, and a release may store Space as 32. Machine
// holds the key state that ArrowCombos works on, so a script can also raise the review flag and
// read it back. The last test skips the script and looks at the seed key, the signature and the
// shared flags directly.
constexpr int U = keys::UP, D = keys::DOWN, L = keys::LEFT, R = keys::RIGHT, SP = keys::SPACE;
constexpr int ENTER = 13;

// One scripted step. The kind decides which of the other fields Machine::feed reads; flag has a
// different meaning for an evaluation and for a release.
struct Step {
    enum Kind { press, eval, release, arm_review, review_state, chord_space } kind;
    int key = 0;
    bool shift = false;       // press: the event's Shift; eval: Shift now
    bool flag = false;        // eval: key clicks off; release: inline input active
};

// Short builders for the tables below. Fields left out keep the defaults of Step, so E() is an
// evaluation with Shift up and key clicks on.
Step P(int key) { return {Step::press, key}; }
Step PS(int key) { return {Step::press, key, true}; }
Step E() { return {Step::eval}; }
Step ES() { return {Step::eval, 0, true}; }
Step EQ() { return {Step::eval, 0, false, true}; }       // clicks off
Step ESQ() { return {Step::eval, 0, true, true}; }       // Shift, clicks off
Step Up(int key) { return {Step::release, key}; }
Step UpInline(int key) { return {Step::release, key, false, true}; }
Step Arm() { return {Step::arm_review}; }
Step Review() { return {Step::review_state}; }
Step Chord() { return {Step::chord_space}; }

// The trace needs one entry for each step, steps with no effect included, as the two lists are
// compared whole.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> trace;
};

class Machine {
public:
    // Performs one step and puts its outcome into words: "pass" for a press left to others, "-"
    // for an evaluation or release that stores nothing.
    std::string feed(const Step& s) {
        switch (s.kind) {
            case Step::press: {
                // The press gets the review flag itself and can clear it: with a review armed, Up
                // alone leaves it pending, and Down joining Up ends it.
                const ComboPress p = combos.press(s.key, s.shift, vs_pending);
                return p.consumed ? "eval " + std::to_string(p.delay_ms) : "pass";
            }
            case Step::eval: {
                // Shift is taken as it is now, not as it was at the press, so Shift+Left evaluated
                // after Shift is let go gives 132 and not 148.
                const ComboEvaluation e = combos.evaluate(s.shift, s.flag);
                if (!e.code) return "-";
                return std::to_string(*e.code) + (e.click ? " click" : "");
            }
            case Step::release: return combos.release(s.key, s.flag) ? "32" : "-";
            case Step::arm_review: vs_pending = true; return "armed";
            case Step::review_state: return vs_pending ? "review pending" : "no review";
            case Step::chord_space: combos.space_served(); return "chord";
        }
        // Reached only by a kind outside the enum.
        return "?";
    }

    CursorKeyMap map = build_cursor_key_map();
    std::set<int> pressed_arrows;
    bool space_is_down = false;
    bool arrow_with_space_combo = false;
    bool vs_pending = false;
    // Must stay below the members it is built from, since members are initialised in the order of
    // their declaration. It works on this object's own key set and flags, which is why the tests
    // can read them from outside.
    ArrowCombos combos{map, pressed_arrows, space_is_down, arrow_with_space_combo};
};

// The arrow codes here add up from 128: Up 1, Down 2, Left 4, Right 8, Shift 16, Space 32. Up,
// Down and Right with Space give 128 + 1 + 2 + 8 + 32 = 171. Shift+Space is apart, with 27. A code
// is stored once while its combination lasts: after Left and Up gave 133, pressing Up again with
// Left still held stores nothing, but once both arrows were released the same pair gives 133
// again.
const Case kCases[] = {
    {"held Left repeats without a second code, and again after a release",
     {P(L), E(), P(L), E(), P(L), E(), Up(L), P(L), E()},
     {"eval 20", "132 click", "eval 20", "-", "eval 20", "-", "-", "eval 20", "132 click"}},
    {"Left then Up: two codes; Up again while Left stays held: nothing",
     {P(L), E(), P(U), E(), Up(U), P(U), E()},
     {"eval 20", "132 click", "eval 20", "133 click", "-", "eval 20", "-"}},
    {"Up and Down within the review wait: no review, 131",
     {Arm(), P(U), Review(), P(D), Review(), E()},
     {"armed", "pass", "review pending", "eval 20", "no review", "131 click"}},
    {"Up then Space during the review wait: 161 and the review still pending",
     {Arm(), P(U), P(SP), Review(), E()},
     {"armed", "pass", "eval 20", "review pending", "161 click"}},
    {"review off: a lone Up is a combination",
     {P(U), E(), Up(U)},
     {"eval 20", "129 click", "-"}},
    {"Shift+Left is 148; Shift let go before the evaluation gives 132",
     {PS(L), ES(), Up(L), PS(L), E()},
     {"eval 20", "148 click", "-", "eval 20", "132 click"}},
    {"Space alone: passed on at the press, 32 at the release",
     {P(SP), Up(SP)},
     {"pass", "32"}},
    {"Space held, then Left: 164; nothing more at either release",
     {P(SP), P(L), E(), Up(L), Up(SP)},
     {"pass", "eval 20", "164 click", "-", "-"}},
    {"Shift+Space: 27 with a click, nothing at the release",
     {PS(SP), ES(), Up(SP)},
     {"eval 20", "27 click", "-"}},
    {"clicks off: Shift+Space still clicks, Left alone is silent",
     {PS(SP), ESQ(), Up(SP), P(L), EQ()},
     {"eval 20", "27 click", "-", "eval 20", "132"}},
    {"Left and Down with Space: 166",
     {P(L), P(D), P(SP), E()},
     {"eval 20", "eval 20", "eval 20", "166 click"}},
    {"Up, Down and Right with Space: 171",
     {P(SP), P(U), P(D), P(R), E()},
     {"pass", "eval 20", "eval 20", "eval 20", "171 click"}},
    {"all four arrows with Space: 175",
     {P(U), P(D), P(L), P(R), P(SP), E()},
     {"eval 20", "eval 20", "eval 20", "eval 20", "eval 20", "175 click"}},
    {"a second Space while the arrows stay: nothing at the press, 32 at its release",
     {P(L), E(), P(SP), E(), Up(SP), P(SP), E(), Up(SP)},
     {"eval 20", "132 click", "eval 20", "164 click", "-", "eval 20", "-", "32"}},
    {"Space released while an INPUT is typed inline: nothing",
     {P(SP), UpInline(SP)},
     {"pass", "-"}},
    {"a lone Right waits 30 ms, and so does what joins it before its evaluation",
     {P(R), P(U), E(), P(D), Up(D), Up(U), Up(R), P(U)},
     {"eval 30", "eval 30", "137 click", "eval 20", "-", "-", "-", "eval 20"}},
    {"an evaluation after the release finds nothing held and stores nothing",
     {P(L), Up(L), E()},
     {"eval 20", "-", "-"}},
    {"a Space a chord used is no Space of its own",
     {P(SP), Chord(), Up(SP), P(SP), Up(SP)},
     {"pass", "chord", "-", "pass", "32"}},
    {"auto-repeated Space over a held Left stores once",
     {P(L), E(), P(SP), E(), P(SP), E(), P(SP), E()},
     {"eval 20", "132 click", "eval 20", "164 click", "eval 20", "-", "eval 20", "-"}},
    {"other keys are not the machine's",
     {P(ENTER), Up(ENTER), PS(ENTER)},
     {"pass", "-", "pass"}},
    {"the combination ends with its last arrow: the same code again after",
     {P(L), P(U), E(), Up(L), Up(U), P(U), P(L), E()},
     {"eval 20", "eval 20", "133 click", "-", "-", "eval 20", "eval 20", "133 click"}},
    {"two evaluations of one press set: the second stores nothing",
     {P(L), P(D), E(), E()},
     {"eval 20", "eval 20", "134 click", "-"}},
};

TEST(ArrowCombos, EdgeCases) {
    for (const Case& c : kCases) {
        // A new machine for each case, so no held key or last code carries over.
        Machine m;
        std::vector<std::string> trace;
        for (const Step& s : c.steps) trace.push_back(m.feed(s));
        EXPECT_EQ(trace, c.trace) << c.name;
    }
}

TEST(ArrowCombos, SeedAndSignatureFollowTheCombination) {
    Machine m;
    // No review is pending; press takes this flag as a variable it can write to.
    bool unused = false;
    m.combos.press(R, false, unused);
    EXPECT_EQ(m.combos.combo_seed_key(), R);
    EXPECT_FALSE(m.combos.last_combo_signature().has_value());
    m.combos.evaluate(false, false);
    // The seed key lasts only from the first press to the evaluation, while the signature appears
    // with the evaluation and stays.
    EXPECT_FALSE(m.combos.combo_seed_key().has_value());
    ASSERT_TRUE(m.combos.last_combo_signature().has_value());
    // Right alone: 128 + 8.
    EXPECT_EQ(m.combos.last_combo_signature()->code, 136);
    EXPECT_EQ(m.combos.last_combo_signature()->keys.arrows, std::set<int>{R});

    // Run start and end let go of the keys, not of the Space's history.
    m.combos.press(SP, false, unused);
    // Right is still held from above, so this evaluates Right together with Space.
    m.combos.evaluate(false, false);
    EXPECT_TRUE(m.arrow_with_space_combo);
    // Empties the arrow set and the Space flag, but leaves the mark that Space was combined with
    // an arrow.
    m.combos.release_all();
    EXPECT_TRUE(m.pressed_arrows.empty());
    EXPECT_FALSE(m.space_is_down);
    EXPECT_TRUE(m.arrow_with_space_combo);
}

}  // namespace
}  // namespace tolvan
