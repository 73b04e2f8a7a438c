// The Braille chord handler: prefix chords and their states, the derived
// capitals, Space with a chord, the one-shot Ctrl and the letter its control
// character stands for, and tables that cannot be used.
#include "window/logic/braille_input_handler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Keys F D S J K L write dots 1 to 6; the key codes of D (68) and F (70)
// come in the other order than their dots, so "DF" shows the sorting.
const char* kBrailleTable = R"({
  "wx_key_map": {"70": "F", "68": "D", "83": "S", "74": "J", "75": "K", "76": "L"},
  "key_to_dot_map": {"F": "1", "D": "2", "S": "3", "J": "4", "K": "5", "L": "6"},
  "modes": {
    "LOWERCASE": {"1": "a", "12": "b", "14": "c", "16": "ch", "2": ",", "3": "'", "4": "\u017e"},
    "NUMERIC": {"1": "1", "12": "2", "14": "3", "2": ","},
    "UPPERCASE": {"1": "not this"}
  },
  "prefixes": {"46": "UPPERCASE_ONCE", "456": "UPPERCASE_LOCK", "3456": "NUMERIC_LOCK",
               "56": "LOWERCASE", "SPACE+5": "CTRL_ONCE", "SPACE+1": "NUMERIC_LOCK", "6": "SOMETHING_ELSE"},
  "comment": "members besides the four are ignored"
})";

// Key codes of a chord written with the key letters.
std::set<int> keys(const std::string& letters) {
    // The letter's own character code serves as the key code, so 'F' gives 70, the number the
    // table lists for F. The result is a set, so the order in which a chord's letters are written
    // is lost here: "DF" and "FD" are the same chord.
    std::set<int> out;
    for (const char c : letters) out.insert(static_cast<unsigned char>(c));
    return out;
}

// Gives each test an empty directory for its table file and gathers in `notes` what a handler
// reports. The callback holds `this`, so a handler must not outlive its test.
class BrailleHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, so it is emptied before use as well as after.
        dir_ = fs::temp_directory_path() / ("tolvan-braille-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The file name is fixed, so a second write replaces the first table. The stream is a
    // temporary that is closed at the end of its statement, so the text is on disk before the path
    // is returned. Binary mode keeps the bytes as given.
    fs::path write(const std::string& body) {
        const fs::path path = dir_ / "braille_xx.json";
        std::ofstream(path, std::ios::binary) << body;
        return path;
    }
    // Without a queue the handler gets a null pointer; prefix chords must still change the state
    // then, as most tests here rely on.
    std::unique_ptr<BrailleInputHandler> make(const std::string& body, SoundQueue* queue = nullptr) {
        return std::make_unique<BrailleInputHandler>(write(body), queue,
                                                     [this](const std::string& m) { notes.push_back(m); });
    }

    fs::path dir_;
    std::vector<std::string> notes;
};

// One chord and the text it must return. No value means that nothing is typed, which holds for a
// prefix as well as for a chord the current mode has no entry for.
struct PressedChord {
    const char* keys;
    bool space;
    std::optional<std::string> expected;
};

// Chords pressed one after another on the same handler, so each expected text depends on the
// states left by those before it.
struct Sequence {
    const char* name;
    std::vector<PressedChord> chords;
};

TEST_F(BrailleHandlerTest, ChordSequencesGiveTheirCharacters) {
    const std::optional<std::string> none;
    // To follow a case, turn keys into dots, sort them and look for a prefix first. "JL" is "46",
    // UPPERCASE_ONCE, and types nothing; the next "F" is "1" and gives "A", and the one after it
    // "a" again. With Space, "K" is looked up as "SPACE+5" and arms Ctrl, so "FJ", "14", gives c
    // as code 3. "DF" with Space finds no "SPACE+12" and falls back to "12", b.
    const std::vector<Sequence> cases = {
        {"dots are sorted as texts", {{"DF", false, "b"}, {"FJ", false, "c"}}},
        {"keys outside the table are ignored", {{"AQ", false, none}, {"AF", false, "a"}}},
        {"UPPERCASE_ONCE gives one capital", {{"JL", false, none}, {"F", false, "A"}, {"F", false, "a"}}},
        {"UPPERCASE_ONCE capitalises a multi-letter cell", {{"JL", false, none}, {"FL", false, "CH"}}},
        {"UPPERCASE_ONCE capitalises any script", {{"JL", false, none}, {"J", false, "\u017d"}}},
        {"UPPERCASE_ONCE is used up by a mark without a capital",
         {{"JL", false, none}, {"D", false, none}, {"F", false, "a"}}},
        {"UPPERCASE_LOCK holds until LOWERCASE",
         {{"JKL", false, none}, {"F", false, "A"}, {"D", false, none}, {"DF", false, "B"}, {"KL", false, none},
          {"F", false, "a"}}},
        {"NUMERIC_LOCK reads digits until LOWERCASE",
         {{"SJKL", false, none}, {"F", false, "1"}, {"FJ", false, "3"}, {"D", false, ","}, {"KL", false, none},
          {"F", false, "a"}}},
        {"an unknown action only clicks", {{"L", false, none}, {"F", false, "a"}}},
        {"CTRL_ONCE and c give code 3", {{"K", true, none}, {"FJ", false, "\x03"}, {"FJ", false, "c"}}},
        {"CTRL_ONCE and a mark give the mark", {{"K", true, none}, {"D", false, ","}, {"F", false, "a"}}},
        {"CTRL_ONCE waits past a chord that has no entry",
         {{"K", true, none}, {"DS", false, none}, {"F", false, "\x01"}}},
        {"CTRL_ONCE with a multi-letter cell keeps the cell", {{"K", true, none}, {"FL", false, "ch"}}},
        {"UPPERCASE_ONCE and CTRL_ONCE then a", {{"JL", false, none}, {"K", true, none}, {"F", false, "\x01"}}},
        {"CTRL_ONCE is cleared by LOWERCASE", {{"K", true, none}, {"KL", false, none}, {"F", false, "a"}}},
        {"without Space a SPACE+ chord is the plain chord", {{"K", false, none}, {"F", false, "a"}}},
        {"Space with a chord that has a SPACE+ prefix", {{"F", true, none}, {"DF", false, "2"}}},
        {"Space with a chord without a SPACE+ prefix types it", {{"DF", true, "b"}}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh handler for each case, or a lock left on by one would change the next.
        auto handler = make(kBrailleTable);
        ASSERT_TRUE(notes.empty());
        for (const PressedChord& chord : c.chords) {
            EXPECT_EQ(handler->process_chord(keys(chord.keys), chord.space), chord.expected) << chord.keys;
        }
    }
}

// Codes 1 to 26 stand for A to Z, the letter being the code plus 64: 3 gives 67, 'C', and a tab,
// code 9, gives 'I'. Codes 0, 27 and 127 lie outside that range, and a text that is not exactly
// one character gives no letter.
TEST(BrailleCtrlLetter, OnlyTheControlCharactersOfLettersStandForCtrlWithALetter) {
    const std::pair<std::string, std::optional<char>> cases[] = {
        {"\x01", 'A'}, {"\x03", 'C'}, {"\x1a", 'Z'}, {"\t", 'I'},     {std::string(1, '\0'), std::nullopt},
        {"\x1b", std::nullopt}, {"a", std::nullopt}, {"A", std::nullopt}, {"\x01\x01", std::nullopt},
        {"", std::nullopt},     {"\x7f", std::nullopt}};
    // The failure message shows the first character as a number, since control characters would be
    // invisible, and -1 for the empty text.
    for (const auto& [text, letter] : cases) EXPECT_EQ(ctrl_letter_of(text), letter) << static_cast<int>(text.empty() ? -1 : text[0]);
}

TEST_F(BrailleHandlerTest, SpaceConsumedOnlyByASpacePrefix) {
    auto handler = make(kBrailleTable);
    handler->process_chord(keys("F"), true);
    EXPECT_TRUE(handler->space_consumed);
    // "F" with Space is "SPACE+1", the number lock. It stays on through the rest of this test,
    // beside the one-shot state checked below.
    EXPECT_EQ(handler->state, "NUMERIC");
    // The next chord starts afresh.
    handler->process_chord(keys("DF"), true);
    // "SPACE+12" is no prefix, so the chord types its character and the flag set by the chord
    // before must be gone.
    EXPECT_FALSE(handler->space_consumed);
    handler->process_chord(keys("F"), true);
    EXPECT_TRUE(handler->space_consumed);
    // A plain prefix typed with Space does not consume it.
    handler->process_chord(keys("JL"), true);
    EXPECT_FALSE(handler->space_consumed);
    // The one-shot capital is kept in `temp_state`, apart from the locked `state`, so it can be
    // used up without losing the lock.
    EXPECT_EQ(handler->temp_state, std::optional<std::string>("UPPERCASE"));
    // An empty chord changes nothing at all.
    handler->space_consumed = true;
    // Q is not in the key map, so no dots remain. The flag was set by hand just above because it
    // was already false: only so does the check below show that even such a chord clears it, while
    // the pending capital stays.
    EXPECT_EQ(handler->process_chord(keys("Q"), true), std::nullopt);
    EXPECT_FALSE(handler->space_consumed);
    EXPECT_EQ(handler->temp_state, std::optional<std::string>("UPPERCASE"));
}

// Each case enters one prefix, resets, and then types dot 1, whose output tells which mode is in
// force: a number lock left on would give "1", a pending Ctrl code 1.
TEST_F(BrailleHandlerTest, ResetEndsLocksAndCtrlButNotTheOneShotCapital) {
    struct Case {
        const char* prefix;
        bool space;
        std::optional<std::string> after_reset;
    };
    const Case cases[] = {
        {"JKL", false, "a"},   // capital lock ends
        {"SJKL", false, "a"},  // number lock ends
        {"K", true, "a"},      // pending Ctrl ends
        {"JL", false, "A"},    // the one-shot capital survives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        auto handler = make(kBrailleTable);
        handler->process_chord(keys(c.prefix), c.space);
        handler->reset_prefix_state();
        EXPECT_EQ(handler->process_chord(keys("F")), c.after_reset);
        // This holds for the surviving capital too, as a one-shot prefix leaves `state` alone.
        EXPECT_EQ(handler->state, "LOWERCASE");
        EXPECT_FALSE(handler->ctrl_once);
    }
}

TEST_F(BrailleHandlerTest, DerivedCapitalsHoldOnlyLetters) {
    auto handler = make(kBrailleTable);
    // Built from the LOWERCASE entries by capitalising their texts. The whole map is compared, so
    // an entry too many fails as well as one missing.
    const std::map<std::string, std::string> upper = {{"1", "A"}, {"12", "B"}, {"14", "C"}, {"16", "CH"},
                                                      {"4", "\u017d"}};
    // The file's own "UPPERCASE" is replaced; the comma and the apostrophe have no capital.
    EXPECT_EQ(handler->modes.at("UPPERCASE"), upper);
    // The file writes key codes as texts, "70"; the loaded map has them as integers.
    EXPECT_EQ(handler->wx_key_map.at(70), "F");
    EXPECT_TRUE(handler->is_chord_key(76));
    EXPECT_FALSE(handler->is_chord_key(65));
}

TEST_F(BrailleHandlerTest, PrefixChordsClickOnTheSoundQueue) {
    // Declared before the handler that gets its address, so it is destroyed after it.
    SoundQueue queue;
    auto handler = make(kBrailleTable, &queue);
    handler->process_chord(keys("JL"));
    handler->process_chord(keys("L"));  // an unknown action clicks too
    handler->process_chord(keys("F"));  // a character does not
    for (int i = 0; i < 2; ++i) {
        // A zero wait takes only what is already there: the click must be queued by the time
        // `process_chord` returns.
        const auto request = queue.get_for(std::chrono::milliseconds(0));
        ASSERT_TRUE(request.has_value());
        const auto* click = std::get_if<ClickCmd>(&*request);
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(click->click_number, 0);
        EXPECT_FALSE(click->pitch_period.has_value());
    }
    // Two prefix chords gave two clicks, so a third request could only have come from the typed
    // character.
    EXPECT_FALSE(queue.get_for(std::chrono::milliseconds(0)).has_value());
}

// A file that is missing, is not valid JSON or lacks a required member does not make the
// constructor throw. It reports one error and leaves all four maps empty, so that every chord
// gives nothing.
TEST_F(BrailleHandlerTest, UnusableTablesAreReportedAndLeaveNoBrailleKeys) {
    struct Case {
        const char* name;
        std::optional<std::string> body;  // none: no file
        const char* detail;
    };
    // The column in the second case is the place just past the text: the brace, the quoted name,
    // the colon and the blank fill columns 1 to 15. The NUL case passes its length, since a string
    // built from the bare literal would end before the NUL.
    const Case cases[] = {
        {"missing file", std::nullopt, "braille_missing.json"},
        {"not JSON", "{\"wx_key_map\": ", "The file is not valid JSON (line 1, column 16)."},
        {"NUL byte", std::string("{}\0", 3), "NUL"},
        {"no prefixes", R"({"wx_key_map": {}, "key_to_dot_map": {}, "modes": {"LOWERCASE": {}}})", "\"prefixes\""},
        {"no key_to_dot_map", R"({"wx_key_map": {}, "prefixes": {}, "modes": {"LOWERCASE": {}}})", "\"key_to_dot_map\""},
        {"no LOWERCASE", R"({"wx_key_map": {}, "key_to_dot_map": {}, "prefixes": {}, "modes": {"NUMERIC": {}}})",
         "\"LOWERCASE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        fs::path path = dir_ / "braille_missing.json";
        // `write` uses another file name, so without a body the path names a file that does not
        // exist.
        if (c.body) path = write(*c.body);
        // Built directly rather than with `make`, which would always write a file first.
        BrailleInputHandler handler(path, nullptr, [this](const std::string& m) { notes.push_back(m); });
        ASSERT_EQ(notes.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // message's opening words.
        EXPECT_EQ(notes[0].rfind("ERROR: Failed to load or process the Braille table file: ", 0), 0u) << notes[0];
        EXPECT_NE(notes[0].find(c.detail), std::string::npos) << notes[0];
        EXPECT_TRUE(handler.wx_key_map.empty());
        EXPECT_TRUE(handler.key_to_dot_map.empty());
        EXPECT_TRUE(handler.modes.empty());
        EXPECT_TRUE(handler.prefixes.empty());
        EXPECT_EQ(handler.process_chord(keys("F")), std::nullopt);
    }
}

// Here the JSON is valid and the needed members are there, or the top level is no object at all,
// but a value has the wrong form. The constructor then throws and reports nothing, so its caller
// has to catch the error.
TEST_F(BrailleHandlerTest, MalformedTablesEscapeTheConstructor) {
    const std::string dots = R"("key_to_dot_map": {"F": "1"}, "prefixes": {})";
    const std::string keys_ok = R"("wx_key_map": {" 70 ": "F"})";
    const std::string lower_ok = R"("modes": {"LOWERCASE": {"1": "a"}})";
    // Each table breaks one thing. "70.0" is refused although its value is whole, 99999999999 is
    // beyond a 32-bit int, and the key name "G" has no entry among the dots.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"key code that is no integer", "{" + dots + R"(, "wx_key_map": {"F": "F"}, )" + lower_ok + "}"},
        {"key code with a fraction", "{" + dots + R"(, "wx_key_map": {"70.0": "F"}, )" + lower_ok + "}"},
        {"key code past int", "{" + dots + R"(, "wx_key_map": {"99999999999": "F"}, )" + lower_ok + "}"},
        {"output that is no text", "{" + dots + ", " + keys_ok + R"(, "modes": {"LOWERCASE": {"1": 1}}})"},
        {"key name without a dot", "{" + dots + R"(, "wx_key_map": {"70": "G"}, )" + lower_ok + "}"},
        {"modes that are no object", "{" + dots + ", " + keys_ok + R"(, "modes": ["LOWERCASE"]})"},
        {"top level that is no object", "[1]"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        notes.clear();
        EXPECT_THROW(make(body), BrailleTableError);
        EXPECT_TRUE(notes.empty());
    }
    // The same table with a good key code loads (blanks around it allowed).
    auto handler = make("{" + dots + ", " + keys_ok + ", " + lower_ok + "}");
    EXPECT_TRUE(notes.empty());
    // The key code " 70 " is read as 70, which leads to F, dot 1 and "a". The parts shared by the
    // cases are therefore sound, and each throw above comes from the part that was changed.
    EXPECT_EQ(handler->process_chord(keys("F")), std::optional<std::string>("a"));
}

}  // namespace
}  // namespace tolvan
