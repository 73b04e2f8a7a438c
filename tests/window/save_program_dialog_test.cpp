// The save dialog as the save-as command opens it over the main window: its
// first prompt 100 ms after it is built (never once it is gone), the typed
// name made into the path, the spoken refusal of an empty name (then the
// first prompt again), the spoken overwrite question with its plain keys
// (Enter and Escape answer No), a parent without speech, and each field
// dialog's Shift rule.
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "window/yes_no_box.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/logic/save_name.h"
#include "dialogs/save_program_dialog.h"
#include "window/support/field_dialog_checks.h"
#include "window/support/modal_answerer.h"
#include "window/support/modal_script.h"
#include "input/keyboard.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using Requests = std::vector<std::string>;

// Opens SaveProgramDialog over a window, feeds it names and simulated keys, and compares the boxes
// shown, the path from get_path() and the full list of speech requests. The usual course is
// open_dialog(), which waits out the first prompt, then put() for the name, mark(), and
// run_modal() with the keys sent from its callback. An error or overwrite box opens inside that
// callback, where a ModalAnswerer records it and lets the test act on it. The mark is taken after
// the prompt and before the keys, so that the list holds only what the keys caused.
const std::string kPrompt = "SPEAK_PURGE Save program. Enter filename and press Enter.";

class SaveProgramDialogTest : public FieldDialogTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because the folder is made under the temp_dir it provides.
        FieldDialogTest::SetUp();
        folder = temp_dir / "programs";
        fs::create_directories(folder);
    }
    // The dialog built and its first prompt over, so that what follows is
    // the keys' doing.
    std::unique_ptr<SaveProgramDialog> open_dialog(wxWindow* parent = nullptr) {
        // Taken before the dialog is built, since the delay of the first prompt counts from there.
        const std::size_t from = mark();
        auto dialog = std::make_unique<SaveProgramDialog>(parent ? parent : frame, folder);
        if (!parent) {
            EXPECT_TRUE(wait_request_since(from, kPrompt));
        }
        return dialog;
    }
    void put(SaveProgramDialog& dialog, const std::string& text) {
        // ChangeValue sends no text event, so the dialog sees the name only when it is accepted.
        // The caret then goes where typing would have left it.
        dialog.txt_filename->ChangeValue(wxString::FromUTF8(text));
        dialog.txt_filename->SetInsertionPointEnd();
    }
    std::string question(const fs::path& path) const {
        // The spoken form is the box's title, its message with the full path, and a hint about the
        // keys; the box itself shows the message without the hint.
        return "SPEAK_PURGE Overwrite Confirmation: File '" + path.string() +
               "' already exists. Do you want to overwrite it? Press Enter for No or Y for Yes";
    }

    // The folder handed to the dialog; relative names are resolved against it, absolute ones are
    // not.
    fs::path folder;
};

TEST_F(SaveProgramDialogTest, LayoutAndFirstPrompt) {
    // Stands for a word begun in the main window and not yet ended when the dialog opens.
    frame->keyboard().word_buffer() = "abc";
    const std::size_t from = mark();
    auto dialog = std::make_unique<SaveProgramDialog>(frame, folder);
    // The word typed before the dialog would otherwise be ended by a space
    // typed in it.
    EXPECT_EQ(frame->keyboard().word_buffer(), "");
    EXPECT_TRUE(wait_request_since(from, kPrompt));
    // The whole list is compared, so a prompt spoken twice, or anything beside it, fails.
    EXPECT_EQ(settled_since(from), Requests{kPrompt});

    expect_field_dialog_layout(*dialog, *dialog->txt_filename, "Save program", "Filename:");
    // Without this style wxWidgets sends no wxEVT_TEXT_ENTER for the field.
    EXPECT_TRUE(dialog->txt_filename->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_EQ(dialog->txt_filename->GetValue(), "");
    expect_field_focused_and_escape_cancels(*dialog, *dialog->txt_filename);
    // After a cancel there is no path at all, not an empty one.
    EXPECT_FALSE(dialog->get_path());
}

// The opener destroys a dialog cancelled at once: the prompt that was due
// 100 ms after it was built is never spoken.
TEST_F(SaveProgramDialogTest, DialogGoneBeforeItsPromptSaysNothing) {
    const std::size_t from = mark();
    // Two ways to go: delete destroys the dialog at once, while Destroy() on a top-level window
    // leaves the deletion to idle time. The prompt must be dropped in both.
    delete new SaveProgramDialog(frame, folder);
    (new SaveProgramDialog(frame, folder))->Destroy();
    // Well past the 100 ms after which the prompts would have come.
    pump_for(std::chrono::milliseconds(400));
    EXPECT_EQ(settled_since(from), Requests{});
}

TEST_F(SaveProgramDialogTest, AcceptedNameGivesThePathSilently) {
    struct Case {
        const char* typed;
        fs::path path;
        int key;
        int modifiers;
    };
    // Blanks around the name go, and .bas is added only when the last part has no extension. A
    // leading dot starts a name, so ".bas" becomes ".bas.bas"; a dot at the end counts as an
    // extension, so "prog." stays. A backslash separates folders, and a dot in a folder does not
    // count: "a.b\prog" gives prog.bas inside a.b. The test creates neither sub nor a.b, and the
    // names are accepted all the same.
    const std::vector<Case> cases = {
        {"prog", "prog.bas", WXK_RETURN, 0},
        {"  hra.TXT ", "hra.TXT", WXK_RETURN, 0},
        {"PROG.BAS", "PROG.BAS", WXK_F8, 0},  // F8 is Enter
        {".bas", ".bas.bas", WXK_RETURN, 0},
        {"prog.", "prog.", WXK_RETURN, 0},
        {"sub\\prog", fs::path("sub") / "prog.bas", WXK_RETURN, 0},
        {"a.b\\prog", fs::path("a.b") / "prog.bas", WXK_NUMPAD_ENTER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = open_dialog();
        put(*dialog, c.typed);
        const std::size_t from = mark();
        const ModalRun run = run_modal(*dialog, [&] { press_key(c.key, c.modifiers); });
        EXPECT_EQ(run.result, wxID_OK);
        ASSERT_TRUE(dialog->get_path());
        EXPECT_EQ(*dialog->get_path(), folder / c.path);
        // Accepting a name that is not taken yet says nothing; the only sign is wxID_OK.
        EXPECT_EQ(settled_since(from), Requests{});
    }
    // An absolute name stands alone; the OK button accepts as Enter does.
    auto dialog = open_dialog();
    put(*dialog, (temp_dir / "elsewhere").string());
    const ModalRun run = run_modal(*dialog, [&] {
        // The click is made by hand and given to the button's handler, so it needs neither mouse
        // nor focus.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(run.result, wxID_OK);
    EXPECT_EQ(*dialog->get_path(), temp_dir / "elsewhere.bas");
}

TEST_F(SaveProgramDialogTest, EmptyNameIsSpokenThenShownAndTheDialogStays) {
    // Nothing at all, and blanks only: both are empty once trimmed.
    for (const char* typed : {"", "   \t "}) {
        SCOPED_TRACE(std::string("'") + typed + "'");
        auto dialog = open_dialog();
        put(*dialog, typed);
        const std::size_t from = mark();
        Requests at_show;
        bool field_focused_after = false;
        ModalRun run;
        {
            run = run_modal(*dialog, [&] {
                // wxID_NONE makes the answerer give no answer of its own, so the box stays up
                // until the key sent below closes it.
                ModalAnswerer answerer(wxID_NONE);
                answerer.on_shown([&](wxDialog& box) {
                    // Read before anything else is done to the box, so the list shows what had
                    // been requested by the time it appeared.
                    at_show = requests_since(from);
                    // Simulated keys go to the window that has the keyboard focus of the display,
                    // so the box must have it before Enter is sent.
                    give_x_focus(box);
                    pump_for(std::chrono::milliseconds(30));
                    wxUIActionSimulator().Char(WXK_RETURN);
                    pump_for(std::chrono::milliseconds(30));
                });
                press_key(WXK_RETURN);
                // Waits until the box is closed, not merely seen, as its result is recorded only
                // then.
                pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; });
                ASSERT_EQ(answerer.seen().size(), 1u);
                EXPECT_EQ(answerer.seen()[0].title, "Error");
                EXPECT_EQ(answerer.seen()[0].message, "Enter filename.");
                EXPECT_TRUE(answerer.seen()[0].style & wxOK);
                EXPECT_TRUE(answerer.seen()[0].style & wxICON_ERROR);
                pump_until([&] { return focused(dialog->txt_filename); }, std::chrono::seconds(2));
                // Stored here because the focus has to be read while the dialog is still modal; it
                // is checked after run_modal returns.
                field_focused_after = focused(dialog->txt_filename);
            });
        }
        // Spoken, and taken by the worker, before the box showed.
        EXPECT_EQ(at_show, Requests{"SPEAK_BLOCKING@56 Error. Enter filename. Press Enter."});
        // Then the keyboard's place: the first prompt again.
        EXPECT_EQ(settled_since(from),
                  (Requests{"SPEAK_BLOCKING@56 Error. Enter filename. Press Enter.", "INTERRUPT", kPrompt}));
        EXPECT_TRUE(run.left_open);
        EXPECT_TRUE(field_focused_after);
        // The text stays as typed, blanks included; trimming does not write back to the field.
        EXPECT_EQ(dialog->txt_filename->GetValue(), wxString::FromUTF8(typed));
        EXPECT_FALSE(dialog->get_path());
    }
}

TEST_F(SaveProgramDialogTest, OverwriteQuestionAnsweredByPlainKeys) {
    std::ofstream(folder / "prog.bas") << "10 PRINT 1\n";
    fs::create_directories(folder / "dir.bas");
    // fs::exists follows links and answers false for this one, so the question is asked only if
    // the link itself is looked at.
    fs::create_symlink(folder / "nowhere", folder / "link.bas");  // dangling: still something there
    struct Case {
        const char* what;
        const char* typed;
        int key;
        int modifiers;
        bool yes;
    };
    const std::vector<Case> cases = {
        {"Enter answers No", "prog", WXK_RETURN, 0, false},
        {"Escape answers No", "prog", WXK_ESCAPE, 0, false},
        {"N", "prog", 'n', 0, false},
        {"Y", "prog", 'y', 0, true},
        {"Shift+Y", "prog", 'Y', wxMOD_SHIFT, true},
        {"a folder", "dir.bas", 'y', 0, true},
        {"a dangling link", "link", WXK_RETURN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same naming rule as the dialog's: "link" becomes link.bas, while "dir.bas" stays as
        // it is.
        const fs::path path = folder / save_name_with_extension(c.typed);
        auto dialog = open_dialog();
        put(*dialog, c.typed);
        const std::size_t from = mark();
        Requests at_show;
        bool no_focused = false;
        bool field_focused_after = false;
        // Copied out of the answerer, which is gone when the callback ends.
        std::vector<ModalAnswerer::Seen> boxes;
        const ModalRun run = run_modal(*dialog, [&] {
            ModalAnswerer answerer(wxID_NONE);
            answerer.on_shown([&](wxDialog& box) {
                give_x_focus(box);
                pump_until([&] { return focus_within(box) == box.FindWindow(wxID_NO); }, std::chrono::seconds(2));
                // The focus on No is what makes a plain Enter answer No, so it is checked before
                // the key is sent.
                no_focused = focus_within(box) == box.FindWindow(wxID_NO);
                at_show = requests_since(from);
                wxUIActionSimulator().Char(c.key, c.modifiers);
                pump_for(std::chrono::milliseconds(30));
            });
            press_key(WXK_RETURN);
            pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; });
            boxes = answerer.seen();
            // Yes ends the dialog, so the field can get the focus back only after No.
            if (dialog->IsModal()) {
                pump_until([&] { return focused(dialog->txt_filename); }, std::chrono::seconds(2));
                field_focused_after = focused(dialog->txt_filename);
            }
        });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Overwrite Confirmation");
        EXPECT_EQ(boxes[0].message, "File '" + path.string() + "' already exists. Do you want to overwrite it?");
        EXPECT_TRUE(boxes[0].style & wxYES_NO);
        EXPECT_TRUE(boxes[0].style & wxNO_DEFAULT);
        EXPECT_TRUE(boxes[0].style & wxICON_WARNING);
        EXPECT_EQ(boxes[0].result, c.yes ? wxID_YES : wxID_NO);
        EXPECT_TRUE(no_focused);
        EXPECT_EQ(at_show, Requests{question(path)});
        // The path is set after No as well. Whether to save is told by wxID_OK alone, never by the
        // presence of a path.
        ASSERT_TRUE(dialog->get_path());
        EXPECT_EQ(*dialog->get_path(), path);
        if (c.yes) {
            EXPECT_EQ(run.result, wxID_OK);
            EXPECT_FALSE(run.left_open);
            EXPECT_EQ(settled_since(from), Requests{question(path)});
        } else {
            EXPECT_TRUE(run.left_open);
            EXPECT_TRUE(field_focused_after);
            EXPECT_EQ(dialog->txt_filename->GetValue(), wxString::FromUTF8(c.typed));
            // No is confirmed by "Cancelled" and, unlike the refusal of an empty name, does not
            // bring the first prompt again.
            EXPECT_EQ(settled_since(from), (Requests{question(path), "SPEAK_PURGE Cancelled"}));
        }
    }
}

// The question names a long path: a bare Ctrl stops it while the box is up,
// and the box stays for the answer.
TEST_F(SaveProgramDialogTest, CtrlStopsTheOverwriteQuestion) {
    std::ofstream(folder / "prog.bas") << "10 PRINT 1\n";
    auto dialog = open_dialog();
    put(*dialog, "prog");
    const std::size_t from = mark();
    int box_result = wxID_NONE;
    run_modal(*dialog, [&] {
        ModalAnswerer answerer(wxID_NONE);
        answerer.on_shown([&](wxDialog& box) {
            give_x_focus(box);
            // The Ctrl press must land in the box, so the focus is waited for first.
            pump_until([&] { return focus_within(box) != nullptr; }, std::chrono::seconds(2));
            wxUIActionSimulator sim;
            sim.KeyDown(WXK_CONTROL);
            sim.KeyUp(WXK_CONTROL);
            pump_until([&] { return requested_since(from, "INTERRUPT"); }, std::chrono::seconds(2));
            // The interrupt has been requested by now and the box is still up: Ctrl silences, it
            // does not answer.
            EXPECT_TRUE(box.IsModal());
            sim.Char('n');
            pump_for(std::chrono::milliseconds(30));
        });
        press_key(WXK_RETURN);
        pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; });
        // Copied only if a box was seen; otherwise the result stays wxID_NONE and the check below
        // fails instead of an index going out of range.
        if (!answerer.seen().empty()) box_result = answerer.seen()[0].result;
    });
    EXPECT_EQ(box_result, wxID_NO);
    const fs::path path = folder / "prog.bas";
    EXPECT_EQ(settled_since(from), (Requests{question(path), "INTERRUPT", "SPEAK_PURGE Cancelled"}));
}

// A parent that offers no speech: no prompt, and both boxes shown silently.
TEST_F(SaveProgramDialogTest, ParentWithoutSpeechGetsTheBoxesOnly) {
    std::ofstream(folder / "prog.bas") << "10 PRINT 1\n";
    auto* plain = new wxFrame(nullptr, wxID_ANY, "Plain");
    const std::size_t from = mark();
    {
        // Built directly, because open_dialog() would wait for a prompt that never comes here. It
        // lives in an inner block so that it is gone before its parent is destroyed.
        SaveProgramDialog dialog(plain, folder);
        std::vector<ModalAnswerer::Seen> boxes;
        const ModalRun run = run_modal(dialog, [&] {
            // Here the answerer closes both boxes itself, with wxID_NO, so no keys or focus are
            // needed.
            ModalAnswerer answerer(wxID_NO);
            // The field is still empty, so this call brings the error box; the next one, with
            // "prog", brings the overwrite question.
            dialog.on_ok();
            put(dialog, "prog");
            dialog.on_ok();
            boxes = answerer.seen();
        });
        EXPECT_TRUE(run.left_open);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].message, "Enter filename.");
        EXPECT_EQ(boxes[1].title, "Overwrite Confirmation");
    }
    // Destroy() deletes the frame at idle time, which the pumping below allows for.
    plain->Destroy();
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(settled_since(from), Requests{});
}

// Each host's Shift rule. The save dialog's: Shift+Left goes to the control
// while something is selected, even with the caret at 0, and Shift+Right
// gets the beep once the selection ends at the end. The line-entry
// dialog's follows the caret alone.
TEST_F(SaveProgramDialogTest, ShiftRuleOfEachFieldDialog) {
    struct Case {
        const char* what;
        bool save_dialog;
        long from, to;
        int key;
        Requests sounds;
    };
    // Position 5 is the end of the text. The third and fifth rows have the same selection, 2 to 5,
    // and differ only in the dialog: the save dialog beeps, line entry does not. The first and
    // sixth rows do the same for Shift+Left with 0 to 3 selected, where line entry beeps because
    // its caret is at 0.
    const std::vector<Case> cases = {
        {"save: Shift+Left over a selection from 0", true, 0, 3, WXK_LEFT, {"CLICK 2"}},
        {"save: Shift+Left at 0 with nothing selected", true, 0, 0, WXK_LEFT, {"CLICK 2", "BEEP"}},
        {"save: Shift+Right with the selection at the end", true, 2, 5, WXK_RIGHT, {"CLICK 2", "BEEP"}},
        {"save: Shift+Right before the end", true, 2, 2, WXK_RIGHT, {"CLICK 2"}},
        {"line entry: Shift+Right with the selection at the end", false, 2, 5, WXK_RIGHT, {"CLICK 2"}},
        {"line entry: Shift+Left at 0 with a selection", false, 0, 3, WXK_LEFT, {"CLICK 2", "BEEP"}},
        {"line entry: Shift+Right at the end", false, 5, 5, WXK_RIGHT, {"CLICK 2", "BEEP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<wxDialog> dialog;
        wxTextCtrl* field = nullptr;
        if (c.save_dialog) {
            auto save = open_dialog();
            // Taken before the move; moving the unique_ptr passes on ownership and leaves the
            // dialog and its field where they are.
            field = save->txt_filename;
            dialog = std::move(save);
        } else {
            auto entry = std::make_unique<SearchTextDialog>(frame);
            field = entry->txt_search;
            dialog = std::move(entry);
        }
        // The request log is passed as a function, so that the helper can read it afresh after the
        // key instead of getting a copy made before it.
        EXPECT_EQ(shift_key_sounds(*dialog, *field, c.from, c.to, c.key, [&] { return requests(); }), c.sounds);
    }
}

}  // namespace
}  // namespace tolvan::testing
