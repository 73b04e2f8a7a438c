// Loading programs into the window: LOAD with a name (the extension rule,
// letter case, a missing file), both loaders with their reports and error
// boxes, what reaches the editor and the interpreter, the saved state, and
// a running program that loads.
#include <algorithm>

#include "editor/program_loading.h"
#include "editor/program_sync.h"
#include "editor/saved_state.h"
#include "language/bas_format.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_loading_fixture.h"

namespace fs = std::filesystem;

namespace tolvan::testing {
namespace {

// A header and the end marker: a program of no lines.
std::string empty_program_file() { return std::string{'\xC2', '\x02', '\x00', '\x00', '\x00'}; }

// Lines 10 and 20, each ending in the code of a short constant without its
// data byte: two faults of the reader.
std::string two_fault_file() {
    return std::string{'\xC2', '\x0E', '\x00', '\x07', '\x01', '\x0A', '\x00', '\x0E', '\x00',
                       '\x0D', '\x01', '\x14', '\x00', '\x0E', '\x00', '\x00', '\x00'};
}

using ProgramLoadingTest = ProgramLoadingFixture;

TEST_F(ProgramLoadingTest, TokenizedFileFillsEditorAndInterpreterThenReportsAndReturnsToConversation) {
    open_for_loading();
    write_bytes(folder / "GAME.bas", beep_end_file());
    write_bytes(folder / "GAME.txt", "10 PRINT \"TEXT\"\n");
    set_program("old program");
    frame->console().on_set_active_mode("editor");
    show_before("before");
    const std::size_t from = mark();
    load_command("GAME");
    ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(editor_text(), kBeepEndText);
    EXPECT_EQ(frame->saved_state().current_program_filename(), std::optional<std::string>("GAME.bas"));
    EXPECT_EQ(frame->saved_state().interpreter_last_loaded_text(), std::optional<std::string>(kBeepEndText));
    EXPECT_EQ(program_numbers(), (std::vector<std::int64_t>{10, 20}));
    EXPECT_FALSE(frame->saved_state().editor_dirty());
    EXPECT_EQ(frame->console().active_mode(), "conversational");
    expect_report(from, {"File 'GAME.bas' loaded successfully."});
    // The screen was cleared before the report.
    EXPECT_EQ(output_text(), "File 'GAME.bas' loaded successfully.\nReady\n");
    EXPECT_TRUE(pump_until([&] { return focused(frame->input_field); }));
}

TEST_F(ProgramLoadingTest, TextFileGoesToTheEditorAndItsNumberedLinesToTheInterpreter) {
    struct Case {
        std::string name;       // as LOAD gives it
        std::string file;       // in the folder
        std::string bytes;
        std::string editor;     // the editor afterwards
        std::vector<std::int64_t> numbers;
    };
    const Case cases[] = {
        // any extension but .bas is program text
        {"GAME.DAT", "GAME.DAT", "10 PRINT 1\n20 END\n", "10 PRINT 1\n20 END\n", {10, 20}},
        // CR-only line ends: one editor line per program line
        {"cr", "cr.txt", "10 PRINT 1\r20 PRINT 2\r30 END\r", "10 PRINT 1\n20 PRINT 2\n30 END\n", {10, 20, 30}},
        // lines without a number stay in the editor only
        {"mixed", "mixed.txt", "PRINT 1\r\n10 PRINT 2\r\nREM x\r\n20 END", "PRINT 1\n10 PRINT 2\nREM x\n20 END",
         {10, 20}},
        // a byte-order mark is dropped, so the first line keeps its number
        {"bom", "bom.txt", "\xEF\xBB\xBF" "10 PRINT 1\r\n20 END\r\n", "10 PRINT 1\n20 END\n", {10, 20}},
        // letter case and backslash folders, as old programs name files
        {"SUB\\HRA", "sub/Hra.txt", "5 END\n", "5 END\n", {5}},
    };
    open_for_loading();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories((folder / c.file).parent_path());
        write_bytes(folder / c.file, c.bytes);
        show_before("before");
        const std::size_t from = mark();
        load_command(c.name);
        ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
        const std::string file_name = fs::path(c.file).filename().string();
        EXPECT_EQ(editor_text(), c.editor);
        EXPECT_EQ(frame->editor->GetNumberOfLines(), std::count(c.editor.begin(), c.editor.end(), '\n') + 1);
        EXPECT_EQ(program_numbers(), c.numbers);
        EXPECT_EQ(frame->saved_state().current_program_filename(), std::optional<std::string>(file_name));
        EXPECT_FALSE(frame->saved_state().editor_dirty());
        // The text loader keeps the screen.
        const std::string report = "Text file '" + file_name + "' loaded into the editor.";
        expect_report(from, {report});
        EXPECT_NE(output_text().find("before\n" + report + "\n"), std::string::npos) << output_text();
    }
}

TEST_F(ProgramLoadingTest, TokenizedFilesWithoutLinesOrWithFaults) {
    struct Case {
        std::string file;
        std::string bytes;
        std::size_t faults;
    };
    const Case cases[] = {
        {"EMPTY.bas", empty_program_file(), 0},
        {"BAD.bas", "A text file named as a program\n", 1},  // the header byte is wrong: no lines
        {"TWO.bas", two_fault_file(), 2},
    };
    open_for_loading();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write_bytes(folder / c.file, c.bytes);
        const ParsedBasFile parsed = parse_bas_file(folder / c.file);
        ASSERT_EQ(parsed.parsing_errors.size(), c.faults);
        set_program("10 PRINT \"OLD\"");
        frame->program_sync().sync_program_from_editor();
        const std::size_t from = mark();
        load_command(c.file);
        ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
        std::vector<std::string> report;
        if (c.faults == 0) {
            report.push_back("File '" + c.file + "' loaded successfully.");
        } else {
            report.push_back("File '" + c.file + "' loaded with " + std::to_string(c.faults) + " error(s):");
            for (const std::string& fault : parsed.parsing_errors) report.push_back(" - " + fault);
        }
        expect_report(from, report);
        std::string program_text;
        for (const TolvanBasicLine& line : parsed.lines_list) program_text += line.to_text() + "\n";
        EXPECT_EQ(editor_text(), program_text);
        EXPECT_EQ(frame->runs().interpreter()->program_lines.size(), parsed.lines_list.size());
        EXPECT_EQ(frame->saved_state().current_program_filename(), std::optional<std::string>(c.file));
        EXPECT_FALSE(frame->saved_state().editor_dirty());
    }
}

TEST_F(ProgramLoadingTest, AMissingNameIsReportedAndNothingIsLoaded) {
    open_for_loading();
    fs::create_directories(folder / "GAME.bas");  // a folder is no program
    set_program("10 PRINT 1");
    frame->console().on_set_active_mode("editor");
    const std::size_t from = mark();
    load_command("GAME");
    ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
    const std::vector<std::string> after = requests_since(from);
    const auto said = std::find(after.begin(), after.end(), "SPEAK_BLOCKING@56 ERROR: File 'GAME' not found.");
    ASSERT_NE(said, after.end()) << ::testing::PrintToString(after);
    EXPECT_NE(std::find(said, after.end(), "SPEAK_PURGE Interactive mode"), after.end());
    // One "Ready", the return's: the notice says none of its own.
    EXPECT_EQ(std::count(said, after.end(), "SPEAK_PURGE Ready"), 1);
    EXPECT_TRUE(pump_until([&] { return output_text().find("ERROR: File 'GAME' not found.\nReady\n") != std::string::npos; }))
        << output_text();
    EXPECT_EQ(editor_text(), "10 PRINT 1");
    EXPECT_EQ(frame->saved_state().current_program_filename(), std::nullopt);
    EXPECT_EQ(frame->console().active_mode(), "conversational");
}

TEST_F(ProgramLoadingTest, TextNotInUtf8GivesTheErrorBoxAndKeepsEverything) {
    open_for_loading();
    write_bytes(folder / "GAME.bas", beep_end_file());
    write_bytes(folder / "latin2.txt", "10 PRINT \"\xE8\xE1st\"\r\n");
    std::size_t from = mark();
    load_command("GAME");
    ASSERT_TRUE(wait_loaded(from));
    frame->console().on_set_active_mode("editor");
    pump_for(std::chrono::milliseconds(50));

    ModalAnswerer answerer(wxID_OK);
    from = mark();
    load_command("latin2");
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty(); }));
    EXPECT_EQ(answerer.seen().front().message, "ERROR loading text file: The file is not UTF-8 text.");
    pump_for(std::chrono::milliseconds(100));
    EXPECT_EQ(editor_text(), kBeepEndText);
    EXPECT_EQ(program_numbers(), (std::vector<std::int64_t>{10, 20}));
    // A later Save still writes the program that was loaded before.
    EXPECT_EQ(frame->saved_state().current_program_filename(), std::optional<std::string>("GAME.bas"));
    EXPECT_FALSE(frame->saved_state().editor_dirty());
    EXPECT_EQ(frame->console().active_mode(), "editor");  // a failed load keeps the mode
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Interactive mode"));
}

TEST_F(ProgramLoadingTest, AnUnreadableTokenizedFileGivesTheParsingErrorBox) {
    open_for_loading();
    ModalAnswerer answerer(wxID_OK);
    set_program("10 PRINT 1");
    // Found, but every read fails: the process's own memory at address 0.
    // (A file removed after the command raced with its loader's read.)
    fs::create_symlink("/proc/self/mem", folder / "unreadable.bas");
    frame->program_loading().handle_load_command_on_main_thread("unreadable");
    ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty(); }));
    EXPECT_EQ(answerer.seen().front().message.rfind("ERROR parsing file: ", 0), 0u) << answerer.seen().front().message;
    EXPECT_EQ(editor_text(), "10 PRINT 1");
    EXPECT_EQ(frame->saved_state().current_program_filename(), std::nullopt);
}

TEST_F(ProgramLoadingTest, ARunningProgramThatLoadsEndsQuietlyAndTheNewProgramIsLoaded) {
    open_for_loading();
    write_bytes(folder / "next.txt", "10 PRINT \"NEXT\"\n");
    set_program("10 LOAD \"next\"\n20 GOTO 20");
    const std::size_t from = mark();
    frame->runs().run_program();
    ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
    ASSERT_TRUE(wait_run_over());
    EXPECT_EQ(editor_text(), "10 PRINT \"NEXT\"\n");
    EXPECT_EQ(program_numbers(), std::vector<std::int64_t>{10});
    for (const std::string& r : requests_since(from)) EXPECT_EQ(r.find("interrupted"), std::string::npos) << r;
    EXPECT_NE(output_text().find("Text file 'next.txt' loaded into the editor.\n"), std::string::npos) << output_text();
    EXPECT_FALSE(frame->runs().interpreter_busy());
}

TEST_F(ProgramLoadingTest, LoadTypedInTheInputFieldLoadsAndKeepsTheWindowResponsive) {
    open_for_loading();
    write_bytes(folder / "game.txt", "10 PRINT 1\r\n");
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    const std::size_t from = mark();
    type_text("LOAD \"game\"");
    press_key(WXK_RETURN);
    ASSERT_TRUE(wait_loaded(from)) << ::testing::PrintToString(requests_since(from));
    EXPECT_EQ(editor_text(), "10 PRINT 1\n");
    EXPECT_EQ(program_numbers(), std::vector<std::int64_t>{10});
}

}  // namespace
}  // namespace tolvan::testing
