// The folder picker: row 0 before the title and again on focus; Enter goes
// in, Backspace goes up, a typed path jumps, each announced; a refused
// folder goes up, any other failure shows the spoken error box; the drive
// level opens the root kept beside its row; "Select this folder" gives the
// folder on show. Volumes come from a fake, refusals from a lister that
// refuses (the tests run as root: chmod keeps nothing out).
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "dialogs/folder_picker_dialog.h"
#include "dialogs/spoken_list.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Heard = std::vector<std::string>;

const std::string kBoundary = "SOUND 800/100/1";
const std::string kTitle = "Select programs folder";
const std::string kNotUtf8 = "hra\xE8";
const std::string kNotUtf8Shown = "hra\xEF\xBF\xBD";

// What one showing of the dialog gave.
struct Outcome {
    int result = wxID_NONE;
    std::string path;      // get_path() afterwards
    Heard heard;           // requests after the opener's announcement
    Heard all;             // requests since the dialog was built
    std::vector<std::string> rows;
    std::string field;
};

class FolderPickerDialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        tree = temp_dir / "tree";
        work = tree / "Work";
        for (const char* sub : {"Alpha/Inner", "beta", "Gamma", ".hidden"}) fs::create_directories(work / sub);
        // A drive whose root holds a blank, beside the folder its row text
        // cut at the blank would name.
        fs::create_directories(tree / "My Drive" / "Deep");
        fs::create_directories(tree / "My" / "Wrong");
        fs::create_directories(work / kNotUtf8 / "inside");
        std::ofstream(work / "alpha.txt") << "x";
        fs::create_directory_symlink(work / "beta", work / "link_to_beta");
        fs::create_directories(temp_dir / "home" / "docs");
        volumes = std::make_shared<FakeVolumeSource>(
            std::vector<Volume>{{"/", "System"}, {(tree / "My Drive").string(), ""}});
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        pump_for(milliseconds(150));
    }
    Heard requests_since(std::size_t first) const {
        const Heard all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    static void keys(const std::vector<std::pair<int, int>>& presses) {
        wxUIActionSimulator sim;
        for (const auto& [key, modifiers] : presses) {
            sim.Char(key, modifiers);
            pump_for(milliseconds(60));
        }
    }
    FolderSources sources(std::set<std::string> refused = {}) const {
        return {volumes, std::make_shared<RefusingFolderLister>(std::move(refused))};
    }

    // Builds the dialog as its opener does: the title, then the first row.
    // Once the announcement is heard, `act` runs; a dialog still open is
    // then ended with wxID_ABORT.
    Outcome show(const std::string& initial, const std::function<void(FolderPickerDialog&)>& act,
                 std::set<std::string> refused = {}) {
        Outcome out;
        const std::size_t start = requests().size();
        ModalAnswerer answerer(wxID_NONE);
        FolderPickerDialog dialog(frame, kTitle, initial, *frame->tts_queue, *frame->tts_interrupt_event,
                                  frame->sound_queue, sources(std::move(refused)));
        std::size_t before = 0;
        answerer.on_shown([&](wxDialog& shown) {
            if (&shown != &dialog) {
                shown.EndModal(wxID_OK);  // an error box
                return;
            }
            give_x_focus(dialog);
            pump_for(milliseconds(50));
            dialog.announce_and_select_first_item();
            pump_for(milliseconds(150));
            before = requests().size();
            act(dialog);
            pump_for(milliseconds(250));  // past the 150 ms repeat
            out.heard = requests_since(before);
            out.all = requests_since(start);
            if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
        });
        out.result = dialog.ShowModal();
        out.path = dialog.get_path();
        for (long row = 0; row < dialog.folder_list->GetItemCount(); ++row)
            out.rows.push_back(dialog.folder_list->GetItemText(row).utf8_string());
        out.field = dialog.txt_path->GetValue().utf8_string();
        return out;
    }

    fs::path tree, work;
    std::shared_ptr<FakeVolumeSource> volumes;
};

const std::vector<std::string> kWorkRows = {".hidden", "Alpha", "beta", "Gamma", kNotUtf8Shown, "link_to_beta"};

// Row 0 while the dialog is built, then the title, then row 0 again as the
// list takes the focus; an empty folder says so twice. Files never show.
TEST_F(FolderPickerDialogTest, RowZeroBeforeTheTitleThenOnFocus) {
    const struct {
        const char* what;
        fs::path initial;
        Heard heard;
        std::vector<std::string> rows;
    } cases[] = {
        {"sub-folders", work, {purge(".hidden"), "SPEAK_BLOCKING@56 " + kTitle, purge(".hidden")}, kWorkRows},
        {"empty folder", work / "Gamma",
         {"SPEAK_BLOCKING@56 " + kTitle, purge("Empty folder"), purge("Empty folder")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = requests().size();
        ModalAnswerer answerer(wxID_NONE);
        FolderPickerDialog dialog(frame, kTitle, c.initial.string() + "/./", *frame->tts_queue,
                                  *frame->tts_interrupt_event, frame->sound_queue, sources());
        EXPECT_EQ(dialog.get_path(), c.initial.string());
        Heard heard;
        bool list_focused = false;
        answerer.on_shown([&](wxDialog&) {
            give_x_focus(dialog);
            ASSERT_TRUE(pump_until([&] { return requests_since(before).size() >= c.heard.size(); },
                                   std::chrono::seconds(5)));
            pump_for(milliseconds(300));
            heard = requests_since(before);
            // Under load the focus can settle after the speech.
            list_focused = pump_until([&] {
                wxWindow* focus = wxWindow::FindFocus();
                return focus && (focus == dialog.folder_list || focus->GetParent() == dialog.folder_list);
            }, std::chrono::seconds(3));
            dialog.EndModal(wxID_CANCEL);
        });
        announce_title_then(*frame->tts_queue, kTitle, &dialog, [&] { dialog.announce_and_select_first_item(); });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(heard, c.heard);
        EXPECT_TRUE(list_focused);
        std::vector<std::string> rows;
        for (long row = 0; row < dialog.folder_list->GetItemCount(); ++row)
            rows.push_back(dialog.folder_list->GetItemText(row).utf8_string());
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(dialog.folders, c.rows);
        EXPECT_EQ(dialog.txt_path->GetValue().utf8_string(), c.initial.string());
        EXPECT_EQ(dialog.txt_path->GetInsertionPoint(), 0);
    }
}

// Enter goes in, Backspace goes up; each level is announced and its row 0
// selected. A name that is not UTF-8 is shown with U+FFFD and still opens.
TEST_F(FolderPickerDialogTest, EnterGoesInBackspaceGoesUp) {
    const struct {
        const char* what;
        std::vector<int> keys;
        Heard heard;
        fs::path path;
    } cases[] = {
        {"into Alpha", {WXK_DOWN, WXK_RETURN}, {purge("Alpha"), purge("Opened Alpha"), purge("Inner")}, work / "Alpha"},
        {"into the empty Gamma", {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN},
         {purge("Alpha"), purge("beta"), purge("Gamma"), purge("Opened Gamma"), purge("Empty folder")}, work / "Gamma"},
        {"into a name that is not UTF-8", {WXK_END, WXK_UP, WXK_RETURN},
         {purge("link_to_beta"), purge(kNotUtf8Shown), purge("Opened " + kNotUtf8Shown), purge("inside")},
         work / kNotUtf8},
        {"into a link to a folder, then up", {WXK_END, WXK_RETURN, WXK_BACK},
         {purge("link_to_beta"), purge("Opened link_to_beta"), purge("Empty folder"), purge("Opened Work"),
          purge(".hidden")},
         work},
        {"up", {WXK_BACK}, {purge("Opened tree"), purge("My")}, tree},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = show(work.string(), [&](FolderPickerDialog&) {
            for (int key : c.keys) keys({{key, 0}});
        });
        EXPECT_EQ(out.heard, c.heard);
        EXPECT_EQ(out.path, c.path.string());
        const fs::path shown = c.path == work / kNotUtf8 ? work / kNotUtf8Shown : c.path;
        EXPECT_EQ(out.field, shown.string());
        EXPECT_EQ(out.result, wxID_ABORT);
    }
}

// Up on row 0 and Down on the last row: the boundary sound and the row
// again. In an empty folder Down gives the sound alone and Up (or Left or
// Right) only stops the speech: nothing is heard and the keyboard stays in
// the list.
TEST_F(FolderPickerDialogTest, ListEndsAndAnEmptyFolder) {
    const struct {
        const char* what;
        fs::path folder;
        std::vector<int> keys;
        Heard heard;
    } cases[] = {
        {"Up on row 0", work, {WXK_UP}, {kBoundary, purge(".hidden")}},
        {"Down on the last row", work, {WXK_END, WXK_DOWN}, {purge("link_to_beta"), kBoundary, purge("link_to_beta")}},
        {"Down in an empty folder", work / "Gamma", {WXK_DOWN}, {kBoundary}},
        {"Up in an empty folder", work / "Gamma", {WXK_UP}, {}},
        {"Left in an empty folder", work / "Gamma", {WXK_LEFT}, {}},
        {"Right in an empty folder", work / "Gamma", {WXK_RIGHT}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool stays_in_list = false;
        const Outcome out = show(c.folder.string(), [&](FolderPickerDialog& dialog) {
            for (int key : c.keys) keys({{key, 0}});
            pump_for(milliseconds(250));
            wxWindow* focus = wxWindow::FindFocus();
            stays_in_list = focus && (focus == dialog.folder_list || focus->GetParent() == dialog.folder_list);
        });
        EXPECT_EQ(out.heard, c.heard);
        EXPECT_TRUE(stays_in_list);
        EXPECT_EQ(out.path, c.folder.string());
    }
}

// A typed path (Enter or F8 in the field): a folder is opened, announced,
// and the list takes the focus and speaks its row; anything else is
// refused with the boundary sound and changes nothing.
TEST_F(FolderPickerDialogTest, TypedPaths) {
    const std::string not_found = "Path does not exist or is not a folder.";
    const struct {
        const char* what;
        std::string typed;
        int key;
        Heard heard;
        fs::path path;
    } cases[] = {
        {"absolute, Enter", (work / "Alpha").string(), WXK_RETURN,
         {purge("Opened Alpha"), purge("Inner"), purge("Inner")}, work / "Alpha"},
        {"absolute with dots and a trailing slash, F8", (work / "beta" / ".." / "Alpha" / "Inner").string() + "/",
         WXK_F8, {purge("Opened Inner"), purge("Empty folder"), purge("Empty folder")}, work / "Alpha" / "Inner"},
        {"relative to the working folder", "  Work/Alpha  ", WXK_RETURN,
         {purge("Opened Alpha"), purge("Inner"), purge("Inner")}, work / "Alpha"},
        {"home", "~/docs", WXK_RETURN, {purge("Opened docs"), purge("Empty folder"), purge("Empty folder")},
         temp_dir / "home" / "docs"},
        {"the root", "/", WXK_RETURN, {purge("Opened /")}, "/"},
        {"missing", (work / "nothing").string(), WXK_RETURN, {purge(not_found), kBoundary}, work},
        {"a file", (work / "alpha.txt").string(), WXK_F8, {purge(not_found), kBoundary}, work},
        {"empty", "   ", WXK_RETURN, {purge(not_found), kBoundary}, work},
    };
    const fs::path saved_cwd = fs::current_path();
    fs::current_path(tree);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows_before;
        bool list_focused = false;
        const Outcome out = show(work.string(), [&](FolderPickerDialog& dialog) {
            for (long row = 0; row < dialog.folder_list->GetItemCount(); ++row)
                rows_before.push_back(dialog.folder_list->GetItemText(row).utf8_string());
            dialog.txt_path->SetFocus();
            pump_for(milliseconds(100));
            dialog.txt_path->ChangeValue(wxString::FromUTF8(c.typed));
            dialog.txt_path->SetInsertionPointEnd();
            keys({{c.key, 0}});
            pump_for(milliseconds(100));
            wxWindow* focus = wxWindow::FindFocus();
            list_focused = focus && (focus == dialog.folder_list || focus->GetParent() == dialog.folder_list);
        });
        ASSERT_GE(out.heard.size(), 1u);
        EXPECT_EQ(out.heard.front(), purge("Current path: " + work.string()));
        const Heard after_key(out.heard.begin() + 1, out.heard.end());
        const bool refused = c.heard.back() == kBoundary;
        if (c.path == "/") {
            ASSERT_GE(after_key.size(), 1u);
            EXPECT_EQ(after_key.front(), c.heard.front());
        } else if (refused) {
            // Speech and sound are two workers: either may take its request first.
            EXPECT_THAT(after_key, ::testing::UnorderedElementsAreArray(c.heard));
        } else {
            EXPECT_EQ(after_key, c.heard);
        }
        EXPECT_EQ(out.path, c.path.string());
        EXPECT_EQ(list_focused, !refused);
        if (refused) {
            EXPECT_EQ(out.rows, rows_before);
            EXPECT_EQ(out.field, c.typed);  // the field keeps what was typed
        } else {
            EXPECT_EQ(out.field, c.path.string());
        }
    }
    fs::current_path(saved_cwd);
}

// Shift+Backspace empties the field and says so; the level stays.
TEST_F(FolderPickerDialogTest, ClearLineInThePathField) {
    const Outcome out = show(work.string(), [&](FolderPickerDialog& dialog) {
        dialog.txt_path->SetFocus();
        pump_for(milliseconds(100));
        keys({{WXK_BACK, wxMOD_SHIFT}});
    });
    EXPECT_EQ(out.heard, (Heard{purge("Current path: " + work.string()), purge("Line deleted")}));
    EXPECT_EQ(out.field, "");
    EXPECT_EQ(out.path, work.string());
    EXPECT_EQ(out.rows, kWorkRows);
}

// A refused listing says so and goes up, as often as it takes; from the
// root it goes to the drive level.
TEST_F(FolderPickerDialogTest, RefusedFolderGoesUp) {
    const std::string denied = purge("Access denied to this folder.");
    const struct {
        const char* what;
        fs::path initial;
        std::set<std::string> refused;
        std::vector<int> keys;
        Heard heard;
        std::string path;
    } cases[] = {
        {"Enter on a refused row", work, {(work / "Alpha").string()}, {WXK_DOWN, WXK_RETURN},
         {purge("Alpha"), denied, purge("Opened Work"), purge(".hidden")}, work.string()},
        // While the dialog is built; the list's focus then speaks row 0.
        {"a chain of refused parents", work / "Alpha" / "Inner",
         {(work / "Alpha" / "Inner").string(), (work / "Alpha").string()}, {},
         {denied, denied, purge("Opened Work"), purge(".hidden"), purge(".hidden")}, work.string()},
        {"the refused root", work, {"/"}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = show(c.initial.string(), [&](FolderPickerDialog& dialog) {
            if (c.refused.count("/")) {
                dialog.txt_path->SetFocus();
                pump_for(milliseconds(100));
                dialog.txt_path->ChangeValue("/");
                keys({{WXK_RETURN, 0}});
                return;
            }
            for (int key : c.keys) keys({{key, 0}});
        }, c.refused);
        if (c.refused.count("/")) {
            EXPECT_EQ(out.heard, (Heard{purge("Current path: " + work.string()), denied, purge("Drives"),
                                        purge("/ (System)"), purge("/ (System)")}));
            EXPECT_EQ(out.field, "This PC (Drives)");
        } else if (c.keys.empty()) {
            EXPECT_EQ(out.all, c.heard);
        } else {
            EXPECT_EQ(out.heard, c.heard);
        }
        EXPECT_EQ(out.path, c.path);
    }
}

// Any other failure: the spoken error box, the level kept and empty.
TEST_F(FolderPickerDialogTest, OtherFailureShowsTheErrorBox) {
    const fs::path file = work / "alpha.txt";
    const std::size_t before = requests().size();
    ModalAnswerer answerer(wxID_OK);
    FolderPickerDialog dialog(frame, kTitle, file.string(), *frame->tts_queue, *frame->tts_interrupt_event,
                              frame->sound_queue, sources());
    ASSERT_EQ(answerer.seen().size(), 1u);
    const std::string message = "Not a directory: " + file.string();
    EXPECT_EQ(answerer.seen()[0].message, message);
    EXPECT_EQ(answerer.seen()[0].title, "Error");
    EXPECT_EQ(dialog.get_path(), file.string());
    EXPECT_EQ(dialog.folder_list->GetItemCount(), 0);
    pump_for(milliseconds(100));
    EXPECT_EQ(requests_since(before),
              (Heard{"SPEAK_BLOCKING@56 Error. " + message + ". Press Enter.", "INTERRUPT"}));
}

// The drive level: Backspace from the root reaches it; Backspace there only
// sounds; a drive row opens the root kept beside it, never its text cut at
// the first blank.
TEST_F(FolderPickerDialogTest, DriveLevel) {
    const std::string my_drive = (tree / "My Drive").string();
    std::string field_at_drives;
    std::vector<std::string> rows_at_drives;
    const Outcome out = show("/", [&](FolderPickerDialog& dialog) {
        keys({{WXK_BACK, 0}});
        field_at_drives = dialog.txt_path->GetValue().utf8_string();
        for (long row = 0; row < dialog.folder_list->GetItemCount(); ++row)
            rows_at_drives.push_back(dialog.folder_list->GetItemText(row).utf8_string());
        keys({{WXK_BACK, 0}, {WXK_DOWN, 0}, {WXK_RETURN, 0}});
    });
    EXPECT_EQ(field_at_drives, "This PC (Drives)");
    EXPECT_EQ(rows_at_drives, (std::vector<std::string>{"/ (System)", my_drive + " (Local Disk)"}));
    EXPECT_EQ(out.heard, (Heard{purge("Drives"), purge("/ (System)"), kBoundary, purge(my_drive + " (Local Disk)"),
                                purge("Opened My Drive"), purge("Deep")}));
    EXPECT_EQ(out.path, my_drive);
    EXPECT_EQ(out.rows, std::vector<std::string>{"Deep"});
}

// Tab walks the controls, each spoken; a list with rows and no selection
// says so. Enter in the field at the drive level is refused.
TEST_F(FolderPickerDialogTest, FocusSpeech) {
    const Outcome out = show(work.string(), [&](FolderPickerDialog& dialog) {
        keys({{WXK_TAB, 0}, {WXK_TAB, 0}, {WXK_TAB, 0}, {WXK_TAB, 0}});
        dialog.folder_list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        dialog.txt_path->SetFocus();
        pump_for(milliseconds(100));
        dialog.folder_list->SetFocus();
        pump_for(milliseconds(100));
    });
    const std::string path = purge("Current path: " + work.string());
    EXPECT_EQ(out.heard, (Heard{purge("Select this folder"), purge("Cancel"), path, purge(".hidden"), path,
                                purge("Folder list")}));
}

// "Select this folder" gives the folder on show, not the highlighted row;
// at the drive level the empty string. Escape cancels from the list and
// from the field.
TEST_F(FolderPickerDialogTest, SelectThisFolderAndCancel) {
    const struct {
        const char* what;
        std::string initial;
        std::vector<std::pair<int, int>> keys;
        bool in_field;
        int result;
        std::string path;
    } cases[] = {
        {"a row highlighted", work.string(), {{WXK_DOWN, 0}, {WXK_TAB, 0}, {WXK_SPACE, 0}}, false, wxID_OK, work.string()},
        {"the drive level", "/", {{WXK_BACK, 0}, {WXK_TAB, 0}, {WXK_SPACE, 0}}, false, wxID_OK, ""},
        {"Escape in the list", work.string(), {{WXK_ESCAPE, 0}}, false, wxID_CANCEL, work.string()},
        {"Escape in the field", work.string(), {{WXK_ESCAPE, 0}}, true, wxID_CANCEL, work.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = show(c.initial, [&](FolderPickerDialog& dialog) {
            if (c.in_field) {
                dialog.txt_path->SetFocus();
                pump_for(milliseconds(100));
            }
            keys(c.keys);
        });
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.path, c.path);
    }
}

// A bare Ctrl cuts speech in the list only.
TEST_F(FolderPickerDialogTest, CtrlCutsSpeechOnlyInTheList) {
    for (bool in_field : {false, true}) {
        SCOPED_TRACE(in_field ? "field" : "list");
        bool set = false;
        const Outcome out = show(work.string(), [&](FolderPickerDialog& dialog) {
            if (in_field) {
                dialog.txt_path->SetFocus();
                pump_for(milliseconds(100));
            }
            dialog.tts_interrupt_event.clear();
            wxUIActionSimulator sim;
            sim.KeyDown(WXK_CONTROL);
            pump_for(milliseconds(100));
            set = dialog.tts_interrupt_event.is_set();
            sim.KeyUp(WXK_CONTROL);
        });
        EXPECT_EQ(set, !in_field);
        const long interrupts = std::count(out.heard.begin(), out.heard.end(), std::string("INTERRUPT"));
        EXPECT_EQ(interrupts, in_field ? 0 : 1);
    }
}


}  // namespace
}  // namespace tolvan::testing
