// LOAD, SAVE and DIR: the saved bytes, names and folders, the errors, and
// the programs folder that a running program cannot leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "engine/support/typed_commands_fixture.h"
#include "language/bas_format.h"
#include "language/basic_line.h"
#include "language/lang.h"
#include "support/test_folder_name.h"

namespace fs = std::filesystem;

namespace tolvan {
namespace {

using test::output_texts;
using Texts = std::vector<std::string>;

// Binary mode keeps CR LF pairs as they are on disk, which the byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The two-line program 10 BEEP / 20 END as a file written from the program
// image: header, records, end marker, padding to 128 bytes.
std::string beep_end_file() {
    // A list of characters is used because a string literal would end at its first NUL byte. These
    // 17 bytes and the 111 bytes of fill make 128.
    std::string bytes = {'\xC2', '\x0E', '\x00', '\x07', '\x01', '\x0A', '\x00', '\x9F', '\x00',
                         '\x0D', '\x01', '\x14', '\x00', '\x80', '\x00', '\x00', '\x00'};
    bytes.append(111, '\x1A');
    return bytes;
}

// The programs folder lies one level below the test's own folder, so a test can place files
// outside the former and TearDown still removes them all.
class ProgramFilesTest : public test::TypedCommandsTest {
protected:
    void SetUp() override {
        TypedCommandsTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("tolvan-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  tolvan::test::test_folder_name());
        // The same name can come up again in a later run, so whatever an interrupted run left
        // behind goes first.
        fs::remove_all(folder);
        fs::create_directories(folder / "programs");
        interp().programs_folder = folder / "programs";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path programs() const { return folder / "programs"; }
    // Lists one level only, subfolders included. The directory iterator promises no order, so the
    // names are sorted before they are compared.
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
    // A name without an extension gets .bas, and both the message and the recorded path show the
    // completed name.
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
    // The extension is matched without regard to case but written as typed. The last line ends
    // with CR LF too.
    EXPECT_EQ(read_file(programs() / "game.TXT"),
              "10 PRINT \"Žluťoučký kůň\"\r\n20 REM a:b\r\n30 GOTO 10\r\n");
    EXPECT_EQ(outputs(), Texts{"File 'game.TXT' saved."});
}

TEST_F(ProgramFilesTest, SaveReplacesAnExistingFile) {
    load("10 BEEP\n20 END");
    {
        // The inner block closes the stream, so the old contents are on disk before SAVE runs. At
        // 5000 bytes they are longer than the 128 new ones, and any tail left over would show in
        // the comparison.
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
    // The messages give only the last part of the name, without its folders.
    EXPECT_EQ(outputs(), (Texts{"File 'game.bas' saved.", "File 'x.txt' saved."}));
}

TEST_F(ProgramFilesTest, SaveNamesFromExpressionsAndTheBlankNameRule) {
    load("10 BEEP\n20 END");
    type("A$=\"game.txt\": SAVE A$");
    EXPECT_TRUE(fs::exists(programs() / "game.txt"));
    // A number becomes a name without the leading blank that PRINT would put before it: 5 gives
    // 5.bas.
    type("N=5: SAVE N");
    EXPECT_TRUE(fs::exists(programs() / "5.bas"));
    // The number of blanks in the quotes says how many characters to take. The blanks at the front
    // of B$ are not among them, so the result is MYP.
    type("B$=\"MY\": B$=\"  MYPROG\": SAVE \"   \"");  // B$ grew: its first three characters
    EXPECT_TRUE(fs::exists(programs() / "MYP.bas"));
    // Seven blanks ask for seven characters, and "MYPROG" has only six.
    type("B$=\"MYPROG\": SAVE \"       \"");  // not grown: B$ stays the last that grew, but is too short
    EXPECT_EQ(outputs().back(), "ERROR: Syntax error: Missing filename.");
}

TEST_F(ProgramFilesTest, SaveErrors) {
    struct Case {
        const char* typed;
        const char* output;
    };
    // The blank name fails here because no text variable has been set yet that could supply one. A
    // failing expression such as 1/0 is reported as a bad filename, not as a division by zero.
    // Invalid names are shown with the extension already added.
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
    // With a line in the program, no case can end in the error for an empty program instead.
    load("10 BEEP");
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(outputs().back(), c.output) << c.typed;
    }
    type("N$=\"a\"+CHR$(0)+\"/b\": SAVE N$");  // a NUL would cut the name short
    // Only the start of the message is compared; rfind with position 0 matches nowhere else.
    EXPECT_EQ(outputs().back().rfind("ERROR: Invalid characters in filename: ", 0), 0u) << outputs().back();
    EXPECT_TRUE(folder_entries(programs()).empty());

    interp().program_lines.clear();
    type("SAVE \"GAME\"");
    EXPECT_EQ(outputs().back(), "ERROR: Program is empty or contains no numbered lines.");
    // SAVE asks the editor only when the interpreter has no lines, so the many attempts above have
    // not added to this count.
    EXPECT_EQ(host.recording().sync_calls, 1);
    // An exception from the callback must end as an error message of the statement and not leave
    // run_command.
    interp().sync_program_from_editor_callback = [] { throw std::runtime_error("editor gone"); };
    type("SAVE \"GAME\"");
    EXPECT_EQ(outputs().back(), "ERROR: Failed to synchronize program from editor: editor gone");

    // A file standing where the folder should be.
    load("10 BEEP");
    // The name "plain" is taken by a file, so the folder that "plain/x" needs cannot be made. The
    // rest of the message varies, so only its start is checked.
    std::ofstream(programs() / "plain") << "x";
    type("SAVE \"plain/x\"");
    EXPECT_EQ(outputs().back().rfind("ERROR: Cannot save file: ", 0), 0u) << outputs().back();
}

TEST_F(ProgramFilesTest, LettersTheBasFileLacksAreNeverDroppedInSilence) {
    load("10 REM PEQUEÑOS\n20 PRINT \"¿Sí?\"\n30 END");
    const std::string refused = "File 'ene.bas' was not saved: a .bas file cannot hold these letters: "
                                "line 10: Ñ; line 20: ¿. A .txt file keeps every letter.";
    // Without a window to ask, a typed SAVE is refused.
    type("SAVE \"ene\"");
    EXPECT_EQ(outputs().back(), "ERROR: " + refused);
    EXPECT_TRUE(folder_entries(programs()).empty());

    // The window is asked, with the lines and their letters; No writes nothing.
    std::vector<std::string> asked;
    // The callback holds this variable by reference, so changing it later changes the reply
    // without setting a new callback.
    bool answer = false;
    interp().confirm_code_page_losses_callback = [&](const std::string& described) {
        asked.push_back(described);
        return answer;
    };
    type("SAVE \"ene\"");
    // The window gets the bare list of lines and letters, without the sentences that surround it
    // in the error.
    EXPECT_EQ(asked, Texts{"line 10: Ñ; line 20: ¿"});
    EXPECT_EQ(outputs().back(), "Cancelled");
    EXPECT_TRUE(folder_entries(programs()).empty());
    EXPECT_TRUE(host.recording().saved_paths.empty());

    // Yes writes the file with "?" in their place.
    answer = true;
    type("SAVE \"ene\"");
    EXPECT_EQ(outputs().back(), "File 'ene.bas' saved.");
    Texts lines;
    // Reading the file back with the parser shows what was really stored: Ñ and ¿ turned into
    // question marks, í did not.
    for (const TolvanBasicLine& line : parse_bas_file(programs() / "ene.bas").lines_list) lines.push_back(line.to_text());
    EXPECT_EQ(lines, (Texts{"10 REM PEQUE?OS", "20 PRINT \"?Sí?\"", "30 END"}));

    // Program text keeps every letter and asks nothing.
    asked.clear();
    type("SAVE \"ene.txt\"");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(read_file(programs() / "ene.txt"), "10 REM PEQUEÑOS\r\n20 PRINT \"¿Sí?\"\r\n30 END\r\n");

    // A running program cannot be asked: it is told, and nothing is written.
    host.run_program("10 REM Ñ\n20 SAVE \"run\"\n30 END");
    // The callback is still set at this point and would answer yes; the empty list below shows
    // that the running program never reached it.
    EXPECT_EQ(outputs().back(), "ERROR on line 20: File 'run.bas' was not saved: a .bas file cannot hold these "
                                "letters: line 10: Ñ. A .txt file keeps every letter.");
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(fs::exists(programs() / "run.bas"));
    // Letters the code page has are saved without a question.
    load("10 PRINT \"Žluťoučký kůň\"");
    type("SAVE \"cz\"");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(outputs().back(), "File 'cz.bas' saved.");
}

TEST_F(ProgramFilesTest, SaveTakesTheEditorsProgramWhenTheInterpreterHasNone) {
    // The program arrives only while SAVE is running, so SAVE has to look at the lines again after
    // the callback returns.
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
    // What counts is where the whole name ends up, not whether it contains "..": sub\..\..\outside
    // goes one folder down and two up, so it leaves, while sub/../inside stays within.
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
        // Outputs add up over the runs, so a LOAD that reaches the window is recognised by the
        // count staying the same.
        const std::size_t before = outputs().size();
        host.run_program("10 " + c.line + "\n20 END");
        const Texts out = outputs();
        if (c.output.empty())
            EXPECT_EQ(out.size(), before) << c.line;
        else
            EXPECT_EQ(out.back(), c.output) << c.line;
    }
    // All three refused SAVE lines aim at this one file, so its absence covers each of them.
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(programs() / "inside.bas"));
    // The window gets the name as the program wrote it, without an extension; the refused names
    // never arrive.
    EXPECT_EQ(host.recording().load_file_calls, Texts{"sub/game"});

    // Typed by the user, absolute names are kept.
    type("SAVE \"" + outside.string() + "\"");
    // The same path that the program was refused is written when it is typed.
    EXPECT_TRUE(fs::exists(outside));
    type("LOAD \"/tmp/x.bas\"");
    EXPECT_EQ(host.recording().load_file_calls.back(), "/tmp/x.bas");
}

// Every file below `dir` with its contents (a link as its target), so a
// test can tell that nothing there was created or changed.
std::map<std::string, std::string> tree_of(const fs::path& dir) {
    std::map<std::string, std::string> tree;
    // The iterator does not descend into linked folders by default, so links such as "up" and
    // "self" below cannot make it run in circles.
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(dir).string();
        // The link test has to come first, because is_regular_file follows a link and would answer
        // for its target.
        if (it->is_symlink())
            tree[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            tree[name] = read_file(it->path());
        else
            tree[name] = "folder";
    }
    return tree;
}

TEST_F(ProgramFilesTest, ARunningProgramCannotLeaveThroughLinks) {
    // The targets outside come in several kinds: a file that exists, one that does not yet, and
    // folders. The links to them are absolute, relative or chained, since each must be recognised
    // by where it finally leads.
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim.bas") << "original";
    fs::create_directories(programs() / "real_sub");
    std::ofstream(programs() / "real_sub" / "target.bas") << "old";
    fs::create_directory_symlink(outside, programs() / "out_dir");
    fs::create_symlink(outside / "victim.bas", programs() / "out_file.bas");
    fs::create_symlink(outside / "victim.bas", programs() / "out_file.txt");
    fs::create_symlink(outside / "new.bas", programs() / "dangling.bas");
    fs::create_symlink("../outside/chain.bas", programs() / "relative.bas");
    fs::create_symlink("out_file.bas", programs() / "chain.bas");  // a link to a link that leaves
    fs::create_directory_symlink("..", programs() / "up");
    fs::create_directories(outside / "deeper");
    // From this link the real ".." is outside, whereas dropping "out_deeper/.." from the name as
    // text would lead back to programs.
    fs::create_directory_symlink(outside / "deeper", programs() / "out_deeper");
    // The link leads to programs itself, so "self/.." is really the parent folder, from which
    // outside can be reached.
    fs::create_directory_symlink(".", programs() / "self");
    fs::create_directory_symlink("real_sub", programs() / "in_dir");
    fs::create_symlink("real_sub/target.bas", programs() / "in_file.bas");
    // The target does not exist yet, but it would lie inside, so saving through this link is
    // allowed and creates real_sub/fresh.bas.
    fs::create_symlink("real_sub/fresh.bas", programs() / "dangling_in.bas");
    // Both pictures are taken after the last link is made and before the first program runs, so
    // every difference found later comes from the programs.
    const auto outside_before = tree_of(outside);
    const auto folder_before = tree_of(folder);

    const std::string refused = "ERROR on line 10: A running program can use files only inside the programs folder: ";
    struct Case {
        std::string statement;
        std::string output;  // "" when LOAD reaches the window
    };
    const Case cases[] = {
        {"SAVE \"out_dir/x\"", refused + "out_dir/x"},
        {"SAVE \"out_dir\\new\\x\"", refused + "out_dir\\new\\x"},  // no folder made out there either
        {"SAVE \"out_file\"", refused + "out_file"},
        {"SAVE \"out_file.txt\"", refused + "out_file.txt"},
        {"SAVE \"dangling\"", refused + "dangling"},
        {"SAVE \"relative\"", refused + "relative"},
        {"SAVE \"chain\"", refused + "chain"},
        {"SAVE \"up/x\"", refused + "up/x"},
        {"SAVE \"up/programs/x\"", refused + "up/programs/x"},  // back in, but through a link that left
        {"LOAD \"out_dir/game\"", refused + "out_dir/game"},
        {"LOAD \"out_file\"", refused + "out_file"},
        {"LOAD \"out_file.txt\"", refused + "out_file.txt"},
        {"LOAD \"dangling\"", refused + "dangling"},
        {"LOAD \"up\\game\"", refused + "up\\game"},
        {"LOAD \"out_deeper/../victim\"", refused + "out_deeper/../victim"},  // ".." climbs from the real place
        {"LOAD \"self/../outside/victim\"", refused + "self/../outside/victim"},
        {"SAVE \"out_deeper/../y\"", "File 'y.bas' saved."},  // SAVE drops "x/.." before the system sees it
        {"LOAD \"real_sub/../in_file\"", ""},
        {"SAVE \"in_dir/x\"", "File 'x.bas' saved."},
        {"SAVE \"in_file\"", "File 'in_file.bas' saved."},
        {"SAVE \"dangling_in\"", "File 'dangling_in.bas' saved."},
        {"LOAD \"in_file\"", ""},
        {"LOAD \"in_dir/target\"", ""},
    };
    for (const Case& c : cases) {
        const std::size_t before = outputs().size();
        host.run_program("10 " + c.statement + "\n20 END");
        if (c.output.empty())
            EXPECT_EQ(outputs().size(), before) << c.statement;
        else
            EXPECT_EQ(outputs().back(), c.output) << c.statement;
    }
    EXPECT_EQ(tree_of(outside), outside_before);
    // A SAVE through "up" would have left a new file at this level.
    EXPECT_EQ(folder_entries(folder), (Texts{"outside", "programs"}));
    EXPECT_EQ(host.recording().load_file_calls, (Texts{"real_sub/../in_file", "in_file", "in_dir/target"}));

    // The links inside led to files inside, and stay links. Each file holds
    // the program that saved it.
    EXPECT_NE(read_file(programs() / "real_sub" / "x.bas").find("\"in_dir/x\""), std::string::npos);
    // This file held "old" before; finding the SAVE statement in it shows that the write went
    // through the link to its target.
    EXPECT_NE(read_file(programs() / "real_sub" / "target.bas").find("\"in_file\""), std::string::npos);
    EXPECT_NE(read_file(programs() / "real_sub" / "fresh.bas").find("\"dangling_in\""), std::string::npos);
    // Writing a new file over the link itself would have turned it into a regular file.
    EXPECT_TRUE(fs::is_symlink(programs() / "in_file.bas"));
    EXPECT_TRUE(fs::is_symlink(programs() / "dangling_in.bas"));
    auto folder_after = tree_of(folder);
    // Erasing must report 1, which proves that each file was made. y.bas lies directly in programs
    // because SAVE shortened "out_deeper/../y" to "y".
    for (const char* made : {"programs/real_sub/x.bas", "programs/real_sub/fresh.bas", "programs/y.bas"})
        EXPECT_EQ(folder_after.erase(made), 1u) << made;
    // The one file that was meant to change gets its old contents back in the picture, so the
    // comparison covers everything else, links included.
    folder_after["programs/real_sub/target.bas"] = "old";
    EXPECT_EQ(folder_after, folder_before);

    // Typed by the user, links are followed wherever they lead.
    load("10 BEEP\n20 END");
    const std::string program = beep_end_file();
    type("SAVE \"out_file\"");
    // The link is the same one that the running program was refused.
    EXPECT_EQ(read_file(outside / "victim.bas"), program);
    EXPECT_TRUE(fs::is_symlink(programs() / "out_file.bas"));
    type("SAVE \"out_dir/new/typed\"");
    // The missing folder "new" is created on the far side of the link.
    EXPECT_EQ(read_file(outside / "new" / "typed.bas"), program);
    type("SAVE \"dangling\"");
    // Saving through a link without a target creates the file the link names.
    EXPECT_EQ(read_file(outside / "new.bas"), program);
    type("LOAD \"out_file\"");
    EXPECT_EQ(host.recording().load_file_calls.back(), "out_file");
}

TEST_F(ProgramFilesTest, ControlCharactersInNamesAreRefused) {
    struct Case {
        std::string line;
        std::string output;
    };
    // The message shows only the last part of the name, even when the control character is in a
    // folder's name: the case with "sub" reports just b.bas. LOAD names appear without an added
    // extension.
    const std::string invalid = "ERROR: Invalid characters in filename: ";
    // Some literals are split after a hex escape because the escape takes every hex digit that
    // follows: "\x01" joined to "0A" would be read as one number. CHR$(150) gives a character that
    // UTF-8 stores as the two bytes C2 96.
    const Case cases[] = {
        {"N$=\"a\"+CHR$(1)+\"0A\": SAVE N$", invalid + "a\x01" "0A.bas"},
        {"N$=\"a\"+CHR$(9)+\"b.txt\": SAVE N$", invalid + "a\tb.txt"},
        {"N$=\"a\"+CHR$(10)+\"b\": SAVE N$", invalid + "a\nb.bas"},
        {"N$=\"a\"+CHR$(27)+\"b\": SAVE N$", invalid + "a\x1B" "b.bas"},
        {"N$=\"a\"+CHR$(127)+\"b\": SAVE N$", invalid + "a\x7F" "b.bas"},
        {"N$=\"a\"+CHR$(150)+\"b\": SAVE N$", invalid + "a\xC2\x96" "b.bas"},   // C1
        {"N$=\"sub\"+CHR$(1)+\"/b\": SAVE N$", invalid + "b.bas"},             // in a folder's name
        {"LOAD \"a\x01" "b\"", invalid + "a\x01" "b"},
        {"LOAD \"sub\x1F/game\"", invalid + "game"},
        {"LOAD \"a\x7F\"", invalid + "a\x7F"},
        {"LOAD \"a\xC2\x96\"", invalid + "a\xC2\x96"},
    };
    load("10 BEEP");
    for (const Case& c : cases) {
        type(c.line);
        EXPECT_EQ(outputs().back(), c.output) << c.line;
    }
    // The refusal comes before any folder is created, so no trace of "sub" remains either.
    EXPECT_TRUE(folder_entries(programs()).empty());
    EXPECT_TRUE(host.recording().load_file_calls.empty());

    // Letters beyond ASCII are not controls.
    type("SAVE \"Žluťoučký kůň\"");
    EXPECT_EQ(outputs().back(), "File 'Žluťoučký kůň.bas' saved.");
    type("LOAD \"Žluťoučký kůň\"");
    // The list holds this name alone, since none of the refused LOAD lines added to it.
    EXPECT_EQ(host.recording().load_file_calls, Texts{"Žluťoučký kůň"});
}

TEST_F(ProgramFilesTest, LoadAndDirAskTheWindow) {
    struct Case {
        const char* typed;
        const char* output;  // "" when the window is asked
    };
    // LOAD ?, LOAD "?" and DIR all open the file dialog, which makes the three calls counted
    // below. Blanks around a quoted name are passed on unchanged.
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
        // The first character of an empty text is its terminating NUL, so the test is false
        // exactly for the cases without an error.
        if (*c.output)
            EXPECT_EQ(outputs().back(), c.output) << c.typed;
        else
            EXPECT_EQ(outputs().size(), before) << c.typed;
    }
    EXPECT_EQ(host.recording().load_file_calls, (Texts{"GAME", " my game "}));
    EXPECT_EQ(host.recording().open_file_dialog_calls, 3);
}

TEST_F(ProgramFilesTest, WithoutTheWindowLoadAndDirAreNotSupported) {
    // This interpreter has an output callback and nothing else, so each command finds its window
    // function unset and must report that by name.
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
