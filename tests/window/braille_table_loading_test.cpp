// The window builds its Braille chord handler from the interface language's
// table (English in these tests), falling back on the Czech one; a table it
// cannot use is reported once the window runs, and the start goes on.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "language/program_dir.h"
#include "window/support/window_fixture.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

// The smallest table the tests need: key codes are decimal strings, 70 for F and 68 for D, which
// stand for dots 1 and 2, so both together make "12", the letter b.
const char* kGoodTable = R"({"wx_key_map": {"70": "F", "68": "D"}, "key_to_dot_map": {"F": "1", "D": "2"},
  "modes": {"LOWERCASE": {"1": "a", "12": "b"}}, "prefixes": {"2": "UPPERCASE_ONCE"}})";

// Each test first lays out a program folder and only then opens the window, because the handler is
// built from the tables found at the start.
class BrailleTableLoadingTest : public WindowTest {
protected:
    // A program folder like the staged one with only the given Braille tables.
    fs::path program_with(const std::optional<std::string>& english, const std::optional<std::string>& czech) {
        const fs::path program = temp_dir / "program";
        fs::create_directories(program);
        // Everything but the Braille tables is linked from the staged folder, so the tables are
        // the only difference a test introduces.
        for (const char* shared : {"Sounds", "locales", "pronunciation_en.json"}) {
            fs::create_symlink(fs::path(TOLVAN_STAGE_DIR) / shared, program / shared);
        }
        // An absent value leaves the file out altogether, which is not the same as an empty file.
        // The temporary stream closes at the end of the statement, so the table is fully written
        // before the window opens.
        if (english) std::ofstream(program / "braille_en.json") << *english;
        if (czech) std::ofstream(program / "braille_cs.json") << *czech;
        set_program_dir_for_tests(program);
        return program;
    }
    // The extra pause after the prompt gives a late error or warning time to arrive, which the
    // checks for silence rely on.
    void open_and_wait_for_prompt() {
        open_window();
        ASSERT_TRUE(pump_until([&] { return output_text().find("Ready") != std::string::npos; })) << output_text();
        pump_for(std::chrono::milliseconds(200));
    }
    // The output area cuts long lines into rows of 80 characters.
    std::string joined_output() const {
        std::string out = output_text();
        out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
        return out;
    }
    bool heard_containing(const std::string& fragment) const {
        for (const std::string& text : spoken())
            if (text.find(fragment) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BrailleTableLoadingTest, LanguageWithoutItsOwnTableTakesTheCzechOneSilently) {
    program_with(std::nullopt, std::string(kGoodTable));
    open_and_wait_for_prompt();
    ASSERT_TRUE(frame->keyboard().braille_handler());
    EXPECT_EQ(frame->keyboard().braille_handler()->wx_key_map, (std::map<int, std::string>{{68, "D"}, {70, "F"}}));
    // F is dot 1 and D is dot 2, so the chord is "12", which LOWERCASE maps to b. This shows that
    // the Czech table's content is in use, not just its key list.
    EXPECT_EQ(frame->keyboard().braille_handler()->process_chord({70, 68}), std::optional<std::string>("b"));
    EXPECT_FALSE(heard_containing("ERROR")) << output_text();
    EXPECT_FALSE(heard_containing("WARNING")) << output_text();
}

TEST_F(BrailleTableLoadingTest, MissingTableLeavesAHandlerWithoutBrailleKeys) {
    const fs::path program = program_with(std::nullopt, std::nullopt);
    open_window();
    // With neither table present, the message names the English file, the one for the interface
    // language, and not the Czech fallback.
    const std::string expected = "ERROR: Failed to load or process the Braille table file: The file " +
                                 (program / "braille_en.json").string() + " does not exist.";
    EXPECT_TRUE(wait_for_spoken(expected));
    ASSERT_TRUE(pump_until([&] { return joined_output().find(expected) != std::string::npos; })) << output_text();
    ASSERT_TRUE(frame->keyboard().braille_handler());
    // The handler exists but maps no keys, unlike after a malformed table, where there is no
    // handler at all.
    EXPECT_TRUE(frame->keyboard().braille_handler()->wx_key_map.empty());
    EXPECT_TRUE(pump_until([&] { return output_text().find("Ready") != std::string::npos; })) << output_text();
}

TEST_F(BrailleTableLoadingTest, MalformedTableIsReportedAndNoHandlerIsKept) {
    // The language's own table wins over the good Czech one, and it is broken.
    const fs::path program = program_with(
        R"({"wx_key_map": {"F": "F"}, "key_to_dot_map": {"F": "1"}, "modes": {"LOWERCASE": {}}, "prefixes": {}})",
        std::string(kGoodTable));
    open_window();
    const std::string expected = "WARNING: Cannot load braille file (" + (program / "braille_en.json").string() +
                                 "): \"F\" in wx_key_map is not a decimal key code.";
    EXPECT_TRUE(wait_for_spoken(expected));
    ASSERT_TRUE(pump_until([&] { return joined_output().find(expected) != std::string::npos; })) << output_text();
    EXPECT_FALSE(frame->keyboard().braille_handler());
    // The prompt must still appear: a broken table costs the Braille handler, not the start of the
    // window.
    EXPECT_TRUE(pump_until([&] { return output_text().find("Ready") != std::string::npos; })) << output_text();
}

}  // namespace
}  // namespace tolvan::testing
