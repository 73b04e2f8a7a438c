// Saving the editor's program: Save program and Save program as with their
// spoken outcomes, the two file forms, refusals and failures (an old file
// stays whole), and the editor marked saved after a typed SAVE.
#include <signal.h>
#include <sys/resource.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "editor/program_saving.h"
#include "editor/saved_state.h"
#include "dialogs/save_program_dialog.h"
#include "language/bas_format.h"
#include "language/basic_line.h"
#include "window/support/modal_answerer.h"
#include "window/yes_no_box.h"
#include "settings/window_settings.h"
#include "window/support/program_run_fixture.h"

namespace fs = std::filesystem;

namespace tolvan::testing {
namespace {

// Saves programs by key, by handler, by typed SAVE and by direct path, then compares the file's
// content, the name and dirty flag in saved_state(), the spoken requests and the boxes seen.
// open_for_saving() has to come first, since it makes the folder and points the window to it;
// tests that type SAVE also set the interpreter's own programs_folder. A modal box blocks its
// caller, so a ModalAnswerer must exist before the call or key that opens one. It answers with a
// fixed id, or leaves the answer to its on_shown callback when built with wxID_NONE.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so it can be read back at once. An existing file is replaced, not appended to.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A number may be held as a double or as an integer; both become a double, so a test can compare
// with 5.0 whichever was stored. Any other kind gives -1.0, which none of the comparisons here
// expects.
double number_of(const BasicValue& value) {
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    return -1.0;
}

// The program lines of a tokenized file, as text.
std::vector<std::string> tokenized_file_lines(const fs::path& path) {
    // The lines come back through the parser and to_text(), so expected strings follow that
    // spelling and not the typed one: a typed colon, space and REM are read back without the
    // space.
    std::vector<std::string> texts;
    for (const TolvanBasicLine& line : parse_bas_file(path).lines_list) texts.push_back(line.to_text());
    return texts;
}

// Built on the run fixture because several tests need a running or stopped program as well. folder
// is an empty path until open_for_saving() has set it.
class ProgramSavingTest : public ProgramRunFixture {
protected:
    void open_for_saving() {
        open_ready();
        folder = temp_dir / "programs";
        // The folder is made here and not left to the first save, so that tests can put old files
        // into it and check that it is still empty after a cancel.
        fs::create_directories(folder);
        frame->window_settings().set_programs_folder(folder);
    }
    // Save program as, with `name` typed into the dialog and accepted; any
    // box after it is closed with OK. The boxes seen, in order.
    std::vector<ModalAnswerer::Seen> save_as(const std::string& name) {
        // No fixed answer, as the boxes need different ones: the callback fills in and accepts a
        // SaveProgramDialog and closes anything else with wxID_OK. For a Yes or No question that
        // is not Yes, so the save does not go on.
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& shown) {
            auto* dialog = dynamic_cast<SaveProgramDialog*>(&shown);
            if (!dialog) {
                shown.EndModal(wxID_OK);
                return;
            }
            // ChangeValue() sets the text without sending a text event, which SetValue() would do.
            dialog->txt_filename->ChangeValue(wxString::FromUTF8(name));
            dialog->on_ok();
        });
        frame->program_saving().on_save_program_as();
        EXPECT_FALSE(answerer.seen().empty());
        return answerer.seen();
    }
    // The saved announcement and what follows it.
    std::vector<std::string> announcement_since(std::size_t from, const std::string& last) {
        // EXPECT and not ASSERT: the fatal gtest macros use a plain return, which does not compile
        // in a function that returns a vector.
        EXPECT_TRUE(wait_request_since(from, last)) << ::testing::PrintToString(requests_since(from));
        std::vector<std::string> said;
        for (const std::string& r : requests_since(from)) {
            // Skips what was requested before the saved announcement, such as the speech of a
            // dialog. Once that is found, said is no longer empty and every later SPEAK request is
            // kept. If it never came, the result is empty and the caller's comparison fails.
            if (said.empty() && r.rfind("SPEAK_BLOCKING@56 Program saved to ", 0) != 0) continue;
            if (r.rfind("SPEAK", 0) == 0) said.push_back(r);
        }
        return said;
    }
    fs::path folder;
};

TEST_F(ProgramSavingTest, CtrlSWithoutANameOpensTheDialogAndCancelSaysCancelledThenTheMode) {
    open_for_saving();
    set_program("10 PRINT 1");
    ASSERT_TRUE(frame->saved_state().editor_dirty());
    frame->editor->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
    const std::size_t from = mark();
    {
        ModalAnswerer answerer(wxID_CANCEL);
        press_key('S', wxMOD_CONTROL);
        // The key is handled later by the event loop, so the box has to be awaited. The empty test
        // guards the access to element 0, and a result other than wxID_NONE means that the box has
        // been answered.
        ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
        EXPECT_EQ(answerer.seen()[0].title, "Save program");
    }
    ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode")) << ::testing::PrintToString(requests_since(from));
    const std::vector<std::string> after = requests_since(from);
    const auto cancelled = std::find(after.begin(), after.end(), "SPEAK_BLOCKING@56 Cancelled");
    ASSERT_NE(cancelled, after.end());
    // A distance of 1 means that the mode is the very next request after Cancelled, with nothing
    // in between.
    EXPECT_EQ(std::find(cancelled, after.end(), "SPEAK_PURGE Interactive mode") - cancelled, 1);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(frame->saved_state().current_program_filename());
    EXPECT_TRUE(frame->saved_state().editor_dirty());
}

// The extension alone picks the form, in upper or lower case: list.TXT is written as text,
// PROG.BAS tokenized, and a name without an extension gets .bas.
struct FormCase {
    const char* typed;
    const char* file;  // below the programs folder
    bool text_form;
};

TEST_F(ProgramSavingTest, SaveAsWritesTheFormOfTheExtensionAndSpeaksTheFileName) {
    open_for_saving();
    // Four lines that the two forms treat differently. Text keeps them all, with the blank one and
    // without a final line break. The tokenized form keeps 10 and 20 and reports one lost line:
    // the REM counts, the blank line does not.
    const std::string program = "10 PRINT \"žluť\"\nREM unnumbered\n\n20 END";
    const FormCase cases[] = {
        {"prog", "prog.bas", false},
        {"PROG.BAS", "PROG.BAS", false},
        {"list.TXT", "list.TXT", true},
        {"text.txt", "text.txt", true},
        // Only a leading dot: the dialog adds ".bas".
        {".txt", ".txt.bas", false},
        {"sub/deeper/inner", "sub/deeper/inner.bas", false},
    };
    for (const FormCase& c : cases) {
        set_program(program);
        const std::size_t from = mark();
        save_as(c.typed);
        // The folders sub and deeper do not exist beforehand, so the save has to create them on
        // the way.
        const fs::path path = folder / c.file;
        ASSERT_TRUE(fs::is_regular_file(path)) << c.typed;
        if (c.text_form) {
            // Every line as the editor holds it, CR LF between, no BOM, no end added.
            EXPECT_EQ(file_bytes(path), "10 PRINT \"\xC5\xBE" "lu\xC5\xA5\"\r\nREM unnumbered\r\n\r\n20 END") << c.typed;
        } else {
            EXPECT_EQ(tokenized_file_lines(path), (std::vector<std::string>{"10 PRINT \"žluť\"", "20 END"})) << c.typed;
        }
        // Only the last part of the path is remembered and spoken: sub/deeper/inner becomes
        // inner.bas. That is why the save after the loop makes a second inner.bas in the programs
        // folder and leaves the deeper one with its old lines.
        const std::string name = path.filename().string();
        EXPECT_EQ(frame->saved_state().current_program_filename(), name);
        EXPECT_FALSE(frame->saved_state().editor_dirty()) << c.typed;
        EXPECT_EQ(frame->saved_state().editor_last_saved_text(), program);
        const std::string saved = "SPEAK_BLOCKING@56 Program saved to '" + name + "'.";
        std::vector<std::string> expected = {saved};
        // The note about lost lines belongs to the tokenized form only and comes between the
        // announcement and the mode; a text file loses nothing.
        if (!c.text_form) expected.push_back("SPEAK_BLOCKING@56 1 line without a line number was not saved.");
        expected.push_back("SPEAK_PURGE Interactive mode");
        EXPECT_EQ(announcement_since(from, expected.back()), expected) << c.typed;
        pump_for(std::chrono::milliseconds(30));
    }
    // The next Ctrl+S writes the last name straight into the programs folder.
    set_program("30 STOP");
    frame->program_saving().on_save_program();
    EXPECT_EQ(tokenized_file_lines(folder / "inner.bas"), std::vector<std::string>{"30 STOP"});
    EXPECT_EQ(tokenized_file_lines(folder / "sub/deeper/inner.bas"),
              (std::vector<std::string>{"10 PRINT \"žluť\"", "20 END"}));
}

TEST_F(ProgramSavingTest, AProgramFromAnotherFolderIsSavedIntoTheProgramsFolder) {
    open_for_saving();
    const fs::path elsewhere = temp_dir / "elsewhere";
    fs::create_directories(elsewhere);
    write_bytes(elsewhere / "game.txt", "10 PRINT 1\r\n");
    // What loading leaves: the name without its folder.
    frame->saved_state().set_current_program_filename("game.txt");
    set_program("10 PRINT 2\n");
    const std::size_t from = mark();
    frame->program_saving().on_save_program();
    // The line feed at the end of the editor's text becomes CR LF. A final line break is in the
    // file only because the text had one.
    EXPECT_EQ(file_bytes(folder / "game.txt"), "10 PRINT 2\r\n");
    EXPECT_EQ(file_bytes(elsewhere / "game.txt"), "10 PRINT 1\r\n");
    EXPECT_EQ(announcement_since(from, "SPEAK_PURGE Interactive mode"),
              (std::vector<std::string>{"SPEAK_BLOCKING@56 Program saved to 'game.txt'.", "SPEAK_PURGE Interactive mode"}));
}

TEST_F(ProgramSavingTest, UnnumberedLinesLeftOutOfATokenizedFileAreCounted) {
    open_for_saving();
    frame->saved_state().set_current_program_filename("count.bas");
    struct CountCase {
        const char* program;
        const char* note;
    };
    // In the first program REM a, REM b and PRINT A have no number, which makes 3; the line of two
    // spaces is not counted. The second program leaves out just one line and so checks the
    // singular wording.
    const CountCase cases[] = {
        {"REM a\n10 A=1\nREM b\n  \nPRINT A\n20 END", "3 lines without a line number were not saved."},
        {"10 A=1\nPRINT A", "1 line without a line number was not saved."},
    };
    for (const CountCase& c : cases) {
        set_program(c.program);
        const std::size_t from = mark();
        frame->program_saving().on_save_program();
        EXPECT_EQ(announcement_since(from, "SPEAK_PURGE Interactive mode"),
                  (std::vector<std::string>{"SPEAK_BLOCKING@56 Program saved to 'count.bas'.",
                                            std::string("SPEAK_BLOCKING@56 ") + c.note,
                                            "SPEAK_PURGE Interactive mode"}));
        pump_for(std::chrono::milliseconds(30));
    }
}

TEST_F(ProgramSavingTest, NoNumberedLineIsNothingToSaveAndNoFile) {
    open_for_saving();
    frame->saved_state().set_current_program_filename("empty.bas");
    // Three ways to have no numbered line: no text at all, text without numbers, and blank lines
    // only.
    for (const char* program : {"", "PRINT 1\nREM x", "\n  \n"}) {
        set_program(program);
        // Read before the save and compared after it, because a refusal must leave the flag as it
        // was, whichever way it stood for this text.
        const bool dirty = frame->saved_state().editor_dirty();
        const std::size_t from = mark();
        EXPECT_FALSE(frame->program_saving().save_program_to_path(folder / "empty.bas"));
        ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Ready")) << ::testing::PrintToString(requests_since(from));
        EXPECT_TRUE(requested_since(
            from, "SPEAK_BLOCKING@56 Nothing to save to .bas: No numbered lines found in the editor."));
        EXPECT_FALSE(fs::exists(folder / "empty.bas"));
        EXPECT_EQ(frame->saved_state().editor_dirty(), dirty);
    }
    EXPECT_NE(output_text().find("Nothing to save to .bas: No numbered lines found in the editor.\n"), std::string::npos);
    // The text form writes whatever the editor holds.
    EXPECT_TRUE(frame->program_saving().save_program_to_path(folder / "empty.txt"));
    // The editor still holds the last text of the loop: a line feed, two spaces and a line feed.
    // Both line feeds become CR LF and the spaces stay.
    EXPECT_EQ(file_bytes(folder / "empty.txt"), "\r\n  \r\n");
}

TEST_F(ProgramSavingTest, AnUnchangedProgramIsNotReadAgainAnEditedOneResetsTheInterpreter) {
    open_for_saving();
    set_program("10 A = 5");
    frame->runs().run_program();
    ASSERT_TRUE(wait_run_over());
    // The 5 left by the run is the witness for the saves below: it survives as long as the
    // interpreter is not loaded again, and a reset turns it into 0.
    ASSERT_EQ(number_of(frame->runs().interpreter()->get_scalar_value("A")), 5.0);
    // Loaded by the run and unchanged: the stopped program keeps its variables.
    ASSERT_TRUE(frame->program_saving().save_program_to_path(folder / "a.bas"));
    EXPECT_EQ(number_of(frame->runs().interpreter()->get_scalar_value("A")), 5.0);
    // An edit: read again, and the reset loses the variables.
    set_program("10 A = 5\n20 B = 2");
    ASSERT_TRUE(frame->program_saving().save_program_to_path(folder / "a.bas"));
    EXPECT_EQ(number_of(frame->runs().interpreter()->get_scalar_value("A")), 0.0);
    EXPECT_EQ(tokenized_file_lines(folder / "a.bas"), (std::vector<std::string>{"10 A = 5", "20 B = 2"}));
    // The editor's text is now also the text last loaded, and the last step starts from that
    // state.
    EXPECT_EQ(frame->saved_state().interpreter_last_loaded_text(), std::string("10 A = 5\n20 B = 2"));
    // Unchanged since that save: the interpreter's own program is written,
    // the editor is not read again.
    frame->runs().interpreter()->load_program(text_to_lines("15 B = 1"));
    ASSERT_TRUE(frame->program_saving().save_program_to_path(folder / "a.bas"));
    EXPECT_EQ(tokenized_file_lines(folder / "a.bas"), std::vector<std::string>{"15 B = 1"});
}

TEST_F(ProgramSavingTest, AFailedWriteLeavesTheOldFileWholeAndTheEditorModified) {
    open_for_saving();
    const std::string old_bytes = "the old file, whole";
    for (const char* name : {"big.bas", "big.txt"}) {
        write_bytes(folder / name, old_bytes);
        // With 200 x's in it the program is far longer than 8 bytes in either form, so the write
        // is bound to hit the limit set below.
        set_program("10 PRINT \"" + std::string(200, 'x') + "\"");
        ASSERT_TRUE(frame->saved_state().editor_dirty());
        // No file may grow past 8 bytes now: the new file cannot be written.
        struct rlimit old_limit {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        struct rlimit small = old_limit;
        // Only the soft limit is lowered. A process may raise that again up to the hard limit
        // without special rights, which the restoring calls depend on.
        small.rlim_cur = 8;
        // Growing a file past the limit raises SIGXFSZ, which by default ends the process. When
        // the signal is ignored, the write fails with EFBIG instead, and that is the error text
        // expected below.
        auto* old_handler = signal(SIGXFSZ, SIG_IGN);
        ModalAnswerer answerer(wxID_OK);
        // The limit ends as soon as the error is shown.
        answerer.on_shown([&](wxDialog&) { setrlimit(RLIMIT_FSIZE, &old_limit); });
        // The limit holds for the whole process and not just for the saved file, so it is set
        // immediately before the save.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved = frame->program_saving().save_program_to_path(folder / name);
        // Lifted here as well in case no box was shown; setting the old limit twice changes
        // nothing. The signal handler is put back after it, when the small limit no longer
        // applies.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_handler);

        EXPECT_FALSE(saved);
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, "Error");
        EXPECT_EQ(answerer.seen()[0].message, "ERROR saving file: " + (folder / name).string() + ": " + std::strerror(EFBIG));
        // The old text is longer than the limit of 8 bytes, so reading it back whole shows that
        // the failed write did not go into this file.
        EXPECT_EQ(file_bytes(folder / name), old_bytes);
        EXPECT_TRUE(frame->saved_state().editor_dirty());
        // No half-written temporary is left beside it.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
        EXPECT_EQ(entries, 1u) << name;
        // Removed so that the count of one entry also holds for the second name.
        fs::remove(folder / name);
    }
}

TEST_F(ProgramSavingTest, AFolderThatCannotBeMadeIsAnErrorWithTheSystemsWords) {
    open_for_saving();
    // A regular file with the name that the save needs as a folder: plain/prog.bas cannot be
    // written, because plain cannot be made a folder.
    write_bytes(folder / "plain", "a file, not a folder");
    set_program("10 END");
    ModalAnswerer answerer(wxID_OK);
    const std::size_t from = mark();
    EXPECT_FALSE(frame->program_saving().save_program_to_path(folder / "plain" / "prog.bas"));
    ASSERT_EQ(answerer.seen().size(), 1u);
    const std::string message = answerer.seen()[0].message;
    // Only the start is compared, since the system's own words follow. The path in it is the
    // folder that could not be made, not the program file.
    EXPECT_EQ(message.rfind("ERROR saving file: " + (folder / "plain").string() + ": ", 0), 0u) << message;
    EXPECT_TRUE(requested_since(from, "SPEAK_BLOCKING@56 Error. " + message + ". Press Enter."));
    EXPECT_TRUE(frame->saved_state().editor_dirty());
    pump_for(std::chrono::milliseconds(100));
    // The mode is what closes a successful save, so it must not be heard after this failure.
    EXPECT_FALSE(requested_since(from, "SPEAK_PURGE Interactive mode"));
}

TEST_F(ProgramSavingTest, AFailedSaveAsKeepsTheNewNameButSaysNothingSaved) {
    open_for_saving();
    write_bytes(folder / "plain", "a file, not a folder");
    frame->saved_state().set_current_program_filename("old.bas");
    set_program("10 END");
    const std::size_t from = mark();
    const std::vector<ModalAnswerer::Seen> boxes = save_as("plain/new");
    // The first box is the save dialog, the second the error that save_as() closed with OK.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Save program");
    EXPECT_EQ(boxes[1].message.rfind("ERROR saving file: ", 0), 0u) << boxes[1].message;
    // The new name replaces old.bas although no file was written; the dirty flag still tells that
    // the text is unsaved.
    EXPECT_EQ(frame->saved_state().current_program_filename(), std::string("new.bas"));
    EXPECT_TRUE(frame->saved_state().editor_dirty());
    pump_for(std::chrono::milliseconds(150));
    for (const std::string& r : requests_since(from)) EXPECT_EQ(r.find("Program saved"), std::string::npos) << r;
}

TEST_F(ProgramSavingTest, AFileShorterThanItsHeaderIsAFailedWrite) {
    open_for_saving();
    set_program("10 END");
    // This writer reports no error but stores only the first 3 bytes. The failure can therefore be
    // noticed only by looking at the result, and it has a message of its own, without a path or
    // the system's words.
    frame->program_saving().set_write_program_file([](const fs::path& path, std::string_view bytes) {
        write_bytes(path, std::string(bytes.substr(0, 3)));
    });
    ModalAnswerer answerer(wxID_OK);
    frame->saved_state().set_current_program_filename("short.bas");
    const std::size_t from = mark();
    frame->program_saving().on_save_program();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].message, "Failed to write to file, please try a different location.");
    EXPECT_TRUE(frame->saved_state().editor_dirty());
    // Nothing was loaded before, so an empty value shows that the failed save did not record the
    // text as loaded.
    EXPECT_FALSE(frame->saved_state().interpreter_last_loaded_text());
    pump_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Program saved to 'short.bas'."));
}

TEST_F(ProgramSavingTest, ATypedSaveMarksTheEditorSavedAndKeepsTheName) {
    open_for_saving();
    frame->runs().interpreter()->programs_folder = folder;
    set_program("10 PRINT 1");
    ASSERT_TRUE(frame->saved_state().editor_dirty());
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    type_text("SAVE \"typed\"");
    // Lets the typed characters arrive in the field, so that Return is pressed on the complete
    // command.
    pump_for(std::chrono::milliseconds(200));
    press_key(WXK_RETURN);
    // The command does not run inside the key press, so the flag drops some time after Return and
    // has to be awaited.
    ASSERT_TRUE(pump_until([&] { return !frame->saved_state().editor_dirty(); })) << output_text();
    EXPECT_TRUE(fs::exists(folder / "typed.bas"));
    // The name in the command goes to the file only. The editor's program stays without one, which
    // the save below depends on to open the dialog.
    EXPECT_FALSE(frame->saved_state().current_program_filename());
    // Ctrl+S after it still has no name: the dialog comes.
    ModalAnswerer answerer(wxID_CANCEL);
    frame->program_saving().on_save_program();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Save program");
}

// The .bas code page has no Ñ, ¿ or ¡: Ctrl+S asks before they become "?",
// Enter, Escape and N keep the file unwritten, Y writes it.
TEST_F(ProgramSavingTest, CtrlSAsksBeforeLettersTheBasFileLacksAreLost) {
    open_for_saving();
    const std::string message =
        "The .bas file cannot hold these letters; they would be saved as question marks: line 10: Ñ; line 30: ¿, ¡. "
        "A .txt file keeps every letter. Save as .bas anyway?";
    const std::string question =
        "SPEAK_PURGE Letters would be lost: " + message + " Press Enter for No or Y for Yes";
    struct Case {
        const char* what;
        int key;
        bool yes;
    };
    const Case cases[] = {
        {"Enter answers No", WXK_RETURN, false},
        {"Escape answers No", WXK_ESCAPE, false},
        {"N", 'n', false},
        {"Y", 'y', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each answer, because the three cases that mean No expect the folder to have
        // no entry at all.
        fs::remove_all(folder);
        fs::create_directories(folder);
        set_program("10 REM PEQUEÑOS\n20 PRINT \"žluť\"\n30 PRINT \"¿Qué?\": REM ¡ya!");
        frame->saved_state().set_current_program_filename("ene.bas");
        frame->editor->SetFocus();
        ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
        const std::size_t from = mark();
        std::vector<std::string> at_show;
        // Starts as true, so the check below fails if the callback never ran and nothing was
        // looked up.
        bool file_at_show = true;
        std::vector<ModalAnswerer::Seen> boxes;
        {
            ModalAnswerer answerer(wxID_NONE);
            answerer.on_shown([&](wxDialog& box) {
                give_x_focus(box);
                // The simulated key goes to the window that has the focus. It is sent only after
                // the box has received the focus and the No button had time to take it, so that
                // Enter acts on the preset answer.
                pump_until([&] { return focus_within(box) == box.FindWindow(wxID_NO); }, std::chrono::seconds(2));
                at_show = requests_since(from);
                file_at_show = fs::exists(folder / "ene.bas");
                wxUIActionSimulator().Char(c.key);
                pump_for(std::chrono::milliseconds(30));
            });
            press_key('S', wxMOD_CONTROL);
            ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
            // Copied out, because the answerer and its list end with this block.
            boxes = answerer.seen();
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Letters would be lost");
        EXPECT_EQ(boxes[0].message, message);
        // wxNO_DEFAULT presets the No button, so an Enter pressed without listening loses no
        // letters.
        EXPECT_TRUE(boxes[0].style & wxNO_DEFAULT);
        EXPECT_EQ(boxes[0].result, c.yes ? wxID_YES : wxID_NO);
        // Heard while nothing is written yet.
        EXPECT_NE(std::find(at_show.begin(), at_show.end(), question), at_show.end())
            << ::testing::PrintToString(at_show);
        EXPECT_FALSE(file_at_show);
        if (c.yes) {
            ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Program saved to 'ene.bas'."));
            // Ñ, ¿ and ¡ each turn into one question mark. The one after Qué was typed as such,
            // and ž, ť and é come through unchanged.
            EXPECT_EQ(tokenized_file_lines(folder / "ene.bas"),
                      (std::vector<std::string>{"10 REM PEQUE?OS", "20 PRINT \"žluť\"", "30 PRINT \"?Qué?\":REM ?ya!"}));
            EXPECT_FALSE(frame->saved_state().editor_dirty());
        } else {
            ASSERT_TRUE(wait_request_since(from, "SPEAK_PURGE Interactive mode"))
                << ::testing::PrintToString(requests_since(from));
            const std::vector<std::string> after = requests_since(from);
            EXPECT_NE(std::find(after.begin(), after.end(), "SPEAK_BLOCKING@56 Cancelled"), after.end());
            EXPECT_FALSE(requested_since(from, "SPEAK_BLOCKING@56 Program saved to 'ene.bas'."));
            EXPECT_TRUE(fs::is_empty(folder));
            EXPECT_TRUE(frame->saved_state().editor_dirty());
        }
    }
}

// Save as asks as well; a .txt keeps every letter and asks nothing.
TEST_F(ProgramSavingTest, SaveAsAsksForBasAndKeepsEveryLetterInTxt) {
    open_for_saving();
    set_program("10 REM PEQUEÑOS");
    // A name without an extension becomes a .bas file, so the question follows the dialog.
    // save_as() closes it with wxID_OK, and only a real Yes lets the save go on.
    const std::vector<ModalAnswerer::Seen> boxes = save_as("ene");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Save program");
    EXPECT_EQ(boxes[1].title, "Letters would be lost");
    EXPECT_EQ(boxes[1].result, wxID_OK);  // not Yes: nothing written
    EXPECT_FALSE(fs::exists(folder / "ene.bas"));

    set_program("10 REM PEQUEÑOS");
    const std::size_t from = mark();
    const std::vector<ModalAnswerer::Seen> text_boxes = save_as("ene.txt");
    ASSERT_EQ(text_boxes.size(), 1u);
    // The file equals the editor's text byte for byte: the Ñ is kept and no line break is added.
    EXPECT_EQ(file_bytes(folder / "ene.txt"), "10 REM PEQUEÑOS");
    EXPECT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Program saved to 'ene.txt'."));
}

// A typed SAVE is asked the same question from the interpreter's thread.
TEST_F(ProgramSavingTest, ATypedSaveAsksTheSameQuestion) {
    open_for_saving();
    frame->runs().interpreter()->programs_folder = folder;
    set_program("10 REM PEQUEÑOS");
    frame->input_field->SetFocus();
    ASSERT_TRUE(pump_until([&] { return focused(frame->input_field); }));
    // No comes first, so that typed.bas must still be missing at its check; Yes then writes it.
    for (const int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer);
        ModalAnswerer answerer(answer);
        const std::size_t from = mark();
        type_text("SAVE \"typed\"");
        pump_for(std::chrono::milliseconds(200));
        press_key(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; }));
        EXPECT_EQ(answerer.seen()[0].title, "Letters would be lost");
        const std::string message =
            "The .bas file cannot hold these letters; they would be saved as question marks: line 10: Ñ. "
            "A .txt file keeps every letter. Save as .bas anyway?";
        EXPECT_EQ(answerer.seen()[0].message, message);
        EXPECT_TRUE(requested_since(from, "SPEAK_PURGE Letters would be lost: " + message +
                                              " Press Enter for No or Y for Yes"));
        // The outcome of a typed command is shown in the output field, as Cancelled or as the
        // saved line, so that text is awaited before the folder is looked at.
        if (answer == wxID_NO) {
            ASSERT_TRUE(pump_until([&] { return output_text().find("Cancelled") != std::string::npos; })) << output_text();
            EXPECT_FALSE(fs::exists(folder / "typed.bas"));
        } else {
            ASSERT_TRUE(pump_until([&] { return output_text().find("File 'typed.bas' saved.") != std::string::npos; }))
                << output_text();
            EXPECT_EQ(tokenized_file_lines(folder / "typed.bas"), std::vector<std::string>{"10 REM PEQUE?OS"});
        }
        // The command's end before the next one is typed.
        ASSERT_TRUE(pump_until([&] { return !frame->runs().typed_command_running(); }));
        pump_for(std::chrono::milliseconds(200));
    }
}

TEST_F(ProgramSavingTest, ARunningProgramRefusesATokenizedSaveButNotProgramText) {
    open_for_saving();
    set_program("10 GOTO 10");
    frame->runs().run_program();
    ASSERT_TRUE(wait_loop_running());
    const std::size_t from = mark();
    // The tokenized form is written from the interpreter's program, which is in use during a run,
    // so it is refused. The text form comes from the editor alone, and the same call with .txt
    // succeeds while the loop goes on.
    EXPECT_FALSE(frame->program_saving().save_program_to_path(folder / "busy.bas"));
    EXPECT_TRUE(wait_request_since(from, "SPEAK_PURGE Cannot save while the program is running."));
    EXPECT_FALSE(fs::exists(folder / "busy.bas"));
    EXPECT_TRUE(frame->program_saving().save_program_to_path(folder / "busy.txt"));
    EXPECT_EQ(file_bytes(folder / "busy.txt"), "10 GOTO 10");
    // The program would loop forever, so it is stopped and its end awaited before the test is
    // over.
    frame->runs().on_interrupt_program();
    ASSERT_TRUE(wait_run_over());
}

}  // namespace
}  // namespace tolvan::testing
