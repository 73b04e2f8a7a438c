// LOAD, SAVE and DIR: the saved bytes, names and folders, the errors, and
// the programs folder that a running program cannot leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "engine/support/typed_commands_fixture.h"
#include "language/basic_line.h"
#include "language/lang.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

using test::output_texts;
using Texts = std::vector<std::string>;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The two-line program 10 BEEP / 20 END as a file written from the program
// image: header, records, end marker, padding to 128 bytes.
std::string beep_end_file() {
    std::string bytes = {'\xC2', '\x0E', '\x00', '\x07', '\x01', '\x0A', '\x00', '\x9F', '\x00',
                         '\x0D', '\x01', '\x14', '\x00', '\x80', '\x00', '\x00', '\x00'};
    bytes.append(111, '\x1A');
    return bytes;
}

class ProgramFilesTest : public test::TypedCommandsTest {
protected:
    void SetUp() override {
        TypedCommandsTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("tolvan-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "programs");
        interp().programs_folder = folder / "programs";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path programs() const { return folder / "programs"; }
    Texts folder_entries(const fs::path& dir) const {
        Texts names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder;
};

TEST_F(ProgramFilesTest, SaveWritesTheTokenizedFileWithBasAdded) {
    load("10 BEEP\n20 END");
    type("SAVE \"GAME\"");
    EXPECT_EQ(read_file(programs() / "GAME.bas"), beep_end_file());
    EXPECT_EQ(outputs(), Texts{"File 'GAME.bas' saved."});
    EXPECT_EQ(host.recording().saved_paths, Texts{(programs() / "GAME.bas").string()});

    type("SAVE \"notes.dat\"");  // any extension but .txt is tokenized
    EXPECT_EQ(read_file(programs() / "notes.dat"), beep_end_file());
    EXPECT_EQ(folder_entries(programs()), (Texts{"GAME.bas", "notes.dat"}));  // no temporary files left
}

TEST_F(ProgramFilesTest, SaveWritesTxtAsUtf8WithCrLfAndNoByteOrderMark) {
    load("10 PRINT \"Žluťoučký kůň\"\n20 REM a:b\n30 GOTO 10");
    type("SAVE \"game.TXT\"");
    EXPECT_EQ(read_file(programs() / "game.TXT"),
              "10 PRINT \"Žluťoučký kůň\"\r\n20 REM a:b\r\n30 GOTO 10\r\n");
    EXPECT_EQ(outputs(), Texts{"File 'game.TXT' saved."});
}

TEST_F(ProgramFilesTest, SaveReplacesAnExistingFile) {
    load("10 BEEP\n20 END");
    {
        std::ofstream old(programs() / "GAME.bas", std::ios::binary);
        old << std::string(5000, 'x');
    }
    type("SAVE \"GAME.bas\"");
    EXPECT_EQ(read_file(programs() / "GAME.bas"), beep_end_file());
    EXPECT_EQ(folder_entries(programs()), Texts{"GAME.bas"});
}

TEST_F(ProgramFilesTest, SaveCreatesSubfoldersAndTakesBackslashes) {
    load("10 BEEP\n20 END");
    type("SAVE \"sub\\game\"");
    type("SAVE \"deep/er/x.txt\"");
    EXPECT_EQ(read_file(programs() / "sub" / "game.bas"), beep_end_file());
    EXPECT_TRUE(fs::exists(programs() / "deep" / "er" / "x.txt"));
    EXPECT_EQ(outputs(), (Texts{"File 'game.bas' saved.", "File 'x.txt' saved."}));
}

TEST_F(ProgramFilesTest, SaveNamesFromExpressionsAndTheBlankNameRule) {
    load("10 BEEP\n20 END");
    type("A$=\"game.txt\": SAVE A$");
    EXPECT_TRUE(fs::exists(programs() / "game.txt"));
    type("N=5: SAVE N");
    EXPECT_TRUE(fs::exists(programs() / "5.bas"));
    type("B$=\"MY\": B$=\"  MYPROG\": SAVE \"   \"");  // B$ grew: its first three characters
    EXPECT_TRUE(fs::exists(programs() / "MYP.bas"));
    type("B$=\"MYPROG\": SAVE \"       \"");  // not grown: B$ stays the last that grew, but is too short
    EXPECT_EQ(outputs().back(), "ERROR: Syntax error: Missing filename.");
}

TEST_F(ProgramFilesTest, SaveErrors) {
    struct Case {
        const char* typed;
        const char* output;
    };
    const Case cases[] = {
        {"SAVE", "ERROR: Syntax error: SAVE command expects exactly one argument (e.g., SAVE \"program\" or SAVE A$)."},
        {"SAVE \"A\" \"B\"",
         "ERROR: Syntax error: SAVE command expects exactly one argument (e.g., SAVE \"program\" or SAVE A$)."},
        {"SAVE \"\"", "ERROR: Syntax error: Missing filename."},
        {"SAVE \"   \"", "ERROR: Syntax error: Missing filename."},
        {"SAVE E$", "ERROR: Syntax error: Missing filename."},
        {"SAVE 1/0",
         "ERROR: Syntax error: Filename must be in quotes (e.g., SAVE \"program\") or a string variable (e.g., SAVE "
         "A$)."},
        {"SAVE \"a?b\"", "ERROR: Invalid characters in filename: a?b.bas"},
        {"SAVE \"x<y.txt\"", "ERROR: Invalid characters in filename: x<y.txt"},
    };
    load("10 BEEP");
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(outputs().back(), c.output) << c.typed;
    }
    type("N$=\"a\"+CHR$(0)+\"/b\": SAVE N$");  // a NUL would cut the name short
    EXPECT_EQ(outputs().back().rfind("ERROR: Invalid characters in filename: ", 0), 0u) << outputs().back();
    EXPECT_TRUE(folder_entries(programs()).empty());

    interp().program_lines.clear();
    type("SAVE \"GAME\"");
    EXPECT_EQ(outputs().back(), "ERROR: Program is empty or contains no numbered lines.");
    EXPECT_EQ(host.recording().sync_calls, 1);
    interp().sync_program_from_editor_callback = [] { throw std::runtime_error("editor gone"); };
    type("SAVE \"GAME\"");
    EXPECT_EQ(outputs().back(), "ERROR: Failed to synchronize program from editor: editor gone");

    // A file standing where the folder should be.
    load("10 BEEP");
    std::ofstream(programs() / "plain") << "x";
    type("SAVE \"plain/x\"");
    EXPECT_EQ(outputs().back().rfind("ERROR: Cannot save file: ", 0), 0u) << outputs().back();
}

TEST_F(ProgramFilesTest, SaveTakesTheEditorsProgramWhenTheInterpreterHasNone) {
    interp().sync_program_from_editor_callback = [this] { load("10 BEEP\n20 END"); };
    type("SAVE \"GAME\"");
    EXPECT_EQ(read_file(programs() / "GAME.bas"), beep_end_file());
}

TEST_F(ProgramFilesTest, ARunningProgramStaysInsideTheProgramsFolder) {
    const fs::path outside = folder / "outside.bas";
    const std::string refused = "A running program can use files only inside the programs folder: ";
    struct Case {
        std::string line;
        std::string output;
    };
    const Case cases[] = {
        {"SAVE \"" + outside.string() + "\"", "ERROR on line 10: " + refused + outside.string()},
        {"SAVE \"../outside\"", "ERROR on line 10: " + refused + "../outside"},
        {"SAVE \"sub\\..\\..\\outside\"", "ERROR on line 10: " + refused + "sub\\..\\..\\outside"},
        {"LOAD \"../game\"", "ERROR on line 10: " + refused + "../game"},
        {"LOAD \"/etc/passwd\"", "ERROR on line 10: " + refused + "/etc/passwd"},
        {"SAVE \"sub/../inside\"", "File 'inside.bas' saved."},
        {"LOAD \"sub/game\"", ""},
    };
    for (const Case& c : cases) {
        const std::size_t before = outputs().size();
        host.run_program("10 " + c.line + "\n20 END");
        const Texts out = outputs();
        if (c.output.empty())
            EXPECT_EQ(out.size(), before) << c.line;
        else
            EXPECT_EQ(out.back(), c.output) << c.line;
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(programs() / "inside.bas"));
    EXPECT_EQ(host.recording().load_file_calls, Texts{"sub/game"});

    // Typed by the user, absolute names are kept.
    type("SAVE \"" + outside.string() + "\"");
    EXPECT_TRUE(fs::exists(outside));
    type("LOAD \"/tmp/x.bas\"");
    EXPECT_EQ(host.recording().load_file_calls.back(), "/tmp/x.bas");
}

TEST_F(ProgramFilesTest, LoadAndDirAskTheWindow) {
    struct Case {
        const char* typed;
        const char* output;  // "" when the window is asked
    };
    const Case cases[] = {
        {"LOAD \"GAME\"", ""},
        {"LOAD \" my game \"", ""},
        {"LOAD ?", ""},
        {"LOAD \"?\"", ""},
        {"DIR", ""},
        {"LOAD", "ERROR: Syntax error: LOAD requires an argument."},
        {"LOAD GAME", "ERROR: Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?."},
        {"LOAD A$", "ERROR: Syntax error: Filename must be in quotes (e.g., LOAD \"game\") or use LOAD ?."},
        {"LOAD \"\"", "ERROR: Syntax error: Missing filename."},
        {"LOAD \"A\" \"B\"",
         "ERROR: Syntax error: LOAD command expects exactly one argument (e.g., LOAD \"game\" or LOAD ?)."},
        {"DIR 1", "ERROR: Syntax error: DIR command expects no arguments."},
    };
    for (const Case& c : cases) {
        const std::size_t before = outputs().size();
        type(c.typed);
        if (*c.output)
            EXPECT_EQ(outputs().back(), c.output) << c.typed;
        else
            EXPECT_EQ(outputs().size(), before) << c.typed;
    }
    EXPECT_EQ(host.recording().load_file_calls, (Texts{"GAME", " my game "}));
    EXPECT_EQ(host.recording().open_file_dialog_calls, 3);
}

TEST_F(ProgramFilesTest, WithoutTheWindowLoadAndDirAreNotSupported) {
    TolvanInterpreter bare;
    Texts out;
    bare.output_callback = [&](const std::string& text, const OutputOptions&) { out.push_back(text); };
    bare.run_command("LOAD \"GAME\"");
    bare.run_command("LOAD ?");
    bare.run_command("DIR");
    EXPECT_EQ(out, (Texts{"ERROR: The LOAD \"filename\" function is not supported in this mode.",
                          "ERROR: The LOAD ? function is not supported in this mode.",
                          "ERROR: The DIR function is not supported in this mode."}));
}

}  // namespace
}  // namespace tolvan
