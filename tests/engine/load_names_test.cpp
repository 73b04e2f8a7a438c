// The file that LOAD with a name opens: the extension rule, regular files
// only, backslashes as folder separators, and names matched without regard
// to letter case when no candidate exists as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/program_file_paths.h"
#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "engine/support/typed_commands_fixture.h"
#include "support/test_folder_name.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

class LoadNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tolvan-load-names-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  tolvan::test::test_folder_name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void file(const fs::path& name) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << "x";
    }
    void dir(const fs::path& name) { fs::create_directories(folder / name); }
    // The found name as text, "-" for none.
    std::string found(const std::string& name) const {
        const std::optional<fs::path> path = find_load_name(folder, name);
        return path ? path->string() : "-";
    }
    fs::path folder;
};

struct Case {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string name;
    std::string expected;
};

TEST_F(LoadNamesTest, FindsTheFileAsLoadLooksItUp) {
    const Case cases[] = {
        // the extension rule: .bas before .txt; an extension is tried alone
        {{"GAME.bas", "GAME.txt"}, {}, "GAME", "GAME.bas"},
        {{"GAME.txt"}, {}, "GAME", "GAME.txt"},
        {{"GAME.bas", "GAME.TXT"}, {}, "GAME.TXT", "GAME.TXT"},
        {{"GAME.DAT"}, {}, "GAME.DAT", "GAME.DAT"},
        {{"GAME.bas"}, {}, "GAME.DAT", "-"},
        {{"x.bas"}, {}, "missing", "-"},
        // only regular files count, whatever their names
        {{"GAME.txt"}, {"GAME.bas"}, "GAME", "GAME.txt"},
        {{}, {"GAME.bas"}, "GAME", "-"},
        // a leading dot starts no extension
        {{".hidden.bas"}, {}, ".hidden", ".hidden.bas"},
        // backslashes separate folders, as SAVE reads them
        {{"sub/deep/game.bas"}, {}, "sub\\deep\\game", "sub/deep/game.bas"},
        {{"sub/game.txt"}, {}, "sub/game", "sub/game.txt"},
        // letter case: the single entry that matches without regard to it
        {{"GAME.BAS"}, {}, "game", "GAME.BAS"},
        {{"Game.Txt"}, {}, "GAME.TXT", "Game.Txt"},
        {{"SUB/Hra.bas"}, {}, "sub\\HRA", "SUB/Hra.bas"},
        {{"Žluťoučký kůň.bas"}, {}, "ŽLUŤOUČKÝ KŮŇ", "Žluťoučký kůň.bas"},
        // a candidate that exists as written comes before a match by case
        {{"GAME.BAS", "game.txt"}, {}, "game", "game.txt"},
        // two entries that differ only in case: neither is meant
        {{"Game.bas", "GAME.bas"}, {}, "game", "-"},
        {{"Game.bas", "GAME.bas", "game.TXT"}, {}, "game", "game.TXT"},
        // a folder matched by case is no file; the next candidate is tried
        {{"Game.txt"}, {"GAME.BAS"}, "game", "Game.txt"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string& f : c.files) file(f);
        for (const std::string& d : c.folders) dir(d);
        EXPECT_EQ(found(c.name), c.expected) << c.name;
    }
}

TEST_F(LoadNamesTest, AnAbsoluteNameStandsForItself) {
    file("elsewhere/Prog.txt");
    const fs::path programs = folder / "programs";
    fs::create_directories(programs);
    const std::string absolute = (folder / "elsewhere" / "prog").string();
    const std::optional<fs::path> path = find_load_name(programs, absolute);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder / "elsewhere" / "Prog.txt");
    EXPECT_EQ(programs / *path, folder / "elsewhere" / "Prog.txt");
}

// A running program that names a file in another letter case gets the file
// that the window would open, and so its link out of the folder is judged.
class LoadNamesRunTest : public test::TypedCommandsTest {
protected:
    void SetUp() override {
        TypedCommandsTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("tolvan-load-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(folder);
        fs::create_directories(folder / "programs");
        fs::create_directories(folder / "outside");
        interp().programs_folder = folder / "programs";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(LoadNamesRunTest, ALinkFoundByLetterCaseIsRefusedToARunningProgram) {
    std::ofstream(folder / "outside" / "victim.bas") << "x";
    fs::create_symlink(folder / "outside" / "victim.bas", folder / "programs" / "OUT.BAS");
    std::ofstream(folder / "programs" / "Inside.txt") << "10 END\n";
    host.run_program("10 LOAD \"out\"\n20 END");
    EXPECT_EQ(outputs().back(),
              "ERROR on line 10: A running program can use files only inside the programs folder: out");
    host.run_program("10 LOAD \"INSIDE\"\n20 END");
    EXPECT_EQ(host.recording().load_file_calls, std::vector<std::string>{"INSIDE"});
}

}  // namespace
}  // namespace tolvan
