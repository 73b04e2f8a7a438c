// The window loads the pronunciation map of the interface language (English
// in these tests) at start; a file it cannot use is reported once the window
// runs, and the start goes on.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "window/logic/language_files.h"
#include "language/program_dir.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

class LanguageFilesWindowTest : public WindowTest {};

bool mentions_warning(const std::string& text) { return text.find("WARNING") != std::string::npos; }

// `text` begins a line of the screen and a line break follows it; the screen
// cuts longer lines into pieces of 80 characters.
bool shown_on_own_lines(const std::string& screen, const std::string& text) {
    std::string joined;
    std::vector<std::size_t> at;  // position in `screen` of each joined character
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == '\n') continue;
        joined += screen[i];
        at.push_back(i);
    }
    const std::size_t found = joined.find(text);
    if (found == std::string::npos) return false;
    const std::size_t first = at[found];
    const std::size_t after = at[found + text.size() - 1] + 1;
    return (first == 0 || screen[first - 1] == '\n') && after < screen.size() && screen[after] == '\n';
}

TEST_F(LanguageFilesWindowTest, StartedWindowHasTheInterfaceLanguagesMapAndSaysNoWarning) {
    const PronunciationLoad english = load_pronunciation_map(fs::path(TOLVAN_STAGE_DIR) / "pronunciation_en.json");
    ASSERT_FALSE(english.warning.has_value()) << *english.warning;
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    const PronunciationMapPtr map = frame->pronunciation_map();
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, english.map);
    EXPECT_EQ(map->at(" "), "space");
    // Posted warnings would have been heard before the greeting ended.
    pump_for(std::chrono::milliseconds(200));
    for (const std::string& text : spoken()) EXPECT_FALSE(mentions_warning(text)) << text;
    EXPECT_FALSE(mentions_warning(output_text())) << output_text();
}

TEST_F(LanguageFilesWindowTest, UnusableFileIsReportedAndTheMapStaysEmpty) {
    // A program folder like the staged one whose English file is a list and
    // that has no Czech file to fall back on.
    const fs::path program = temp_dir / "program";
    fs::create_directories(program);
    for (const char* shared : {"Sounds", "locales"}) {
        fs::create_directory_symlink(fs::path(TOLVAN_STAGE_DIR) / shared, program / shared);
    }
    std::ofstream(program / "pronunciation_en.json") << "[]";
    set_program_dir_for_tests(program);
    open_window();
    const std::string expected = "WARNING: Cannot load pronunciation file (" +
                                 (program / "pronunciation_en.json").string() +
                                 "): The file does not hold a JSON object.";
    EXPECT_TRUE(wait_for_spoken(expected));
    // The start goes on to its prompt, and the greeting begins a line of
    // its own after the warning.
    ASSERT_TRUE(pump_until([&] { return output_text().find("Ready") != std::string::npos; })) << output_text();
    EXPECT_TRUE(shown_on_own_lines(output_text(), expected)) << output_text();
    EXPECT_TRUE(frame->pronunciation_map()->empty());
}

}  // namespace
}  // namespace tolvan::testing
