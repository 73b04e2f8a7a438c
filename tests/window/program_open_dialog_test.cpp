// The list of saved programs: the title first and then row 0, spoken once;
// the list's ends answer with the boundary sound and the row again; Ctrl
// stops speech; Enter gives the file's path, Escape and the close box
// cancel; an unreadable folder is reported before anything else; Ctrl+M
// opens the application menu above the list.
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "window/yes_no_box.h"
#include "dialogs/application_menu_dialog.h"
#include "dialogs/program_open_dialog.h"
#include "dialogs/spoken_list.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Compared as whole strings with the recorded requests, so changed sound values or a changed title
// in the dialog's callers have to be carried over here too.
const std::string kBoundary = "SOUND 800/100/1";
const std::string kTitle = "List of saved programs";

// What one showing of the dialog gave.
struct Outcome {
    int result = wxID_NONE;
    std::optional<fs::path> selected_path;
    std::vector<std::string> heard;  // requests taken after the dialog was on screen
    // -2 means the row was never read: the tests see -1 for a list with no selection and 0 or more
    // for a selected row.
    long selected_row = -2;
    // Read while the dialog is still on screen, since the focus moves away once it closes.
    bool list_focused = false;
    std::vector<std::string> rows;
};

// Opens the main window over a folder of its own and shows the dialog in a real modal loop. What
// the dialog says is judged by the requests recorded after a remembered count, so each test must
// take that count before the step it checks.
class ProgramOpenDialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        folder = temp_dir / "programs";
        fs::create_directories(folder);
        open_window();
        // The window's own start-up speech has to be over first. A greeting still on its way would
        // land among the requests a test compares exactly.
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        pump_for(milliseconds(150));
    }
    // The temporary stream is closed at the end of its statement, so each file is complete before
    // a dialog lists the folder. Names go in as raw bytes, which lets a test use one that is not
    // UTF-8.
    void add_files(const std::vector<std::string>& names) {
        for (const std::string& name : names) std::ofstream(folder / name) << "10 PRINT 1\n";
    }
    // The count is cut to the length of the list, so a `first` beyond its end gives an empty
    // result instead of an iterator past the end.
    std::vector<std::string> requests_since(std::size_t first) const {
        const std::vector<std::string> all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // The simulator sends the keys to whatever window holds the focus, not to a given dialog, so
    // give_x_focus has to come first. The events are pumped after every key so that one is handled
    // before the next is sent.
    static void keys(const std::vector<std::pair<int, int>>& presses) {
        wxUIActionSimulator sim;
        for (const auto& [key, modifiers] : presses) {
            sim.Char(key, modifiers);
            pump_for(milliseconds(40));
        }
    }
    bool dialog_open() const { return current_ && current_->IsModal(); }

    // Builds the dialog as its opener does and shows it. Once it is on
    // screen: row 0 is selected when `select_first` (the opener's call after
    // the title), then `act` runs; a dialog still open afterwards is closed
    // with wxID_ABORT. `on_other` answers any other dialog shown meanwhile.
    Outcome show(bool select_first, const std::function<void(ProgramOpenDialog&)>& act,
                 const std::function<void(wxDialog&)>& on_other = {}) {
        Outcome out;
        ModalAnswerer answerer(wxID_NONE);
        ProgramOpenDialog dialog(frame, kTitle, folder, *frame->tts_queue, *frame->tts_interrupt_event,
                                 frame->sound_queue);
        current_ = &dialog;
        std::size_t before = 0;
        // The answerer calls this for every dialog shown while it lives, so the list is told from
        // a menu opened above it by its address. This runs inside ShowModal below.
        answerer.on_shown([&](wxDialog& shown) {
            if (&shown != &dialog) {
                if (on_other) on_other(shown);
                return;
            }
            give_x_focus(dialog);
            pump_for(milliseconds(50));
            // Counted after the dialog has come up and settled, so speech from its opening is left
            // out, while the first row's speech from the call below is included.
            before = requests().size();
            if (select_first) {
                dialog.announce_and_select_first_item();
                pump_for(milliseconds(100));
            }
            act(dialog);
            pump_for(milliseconds(250));  // past the 150 ms repeat
            // Everything that depends on the open dialog is gathered before EndModal; the result,
            // the path and the rows outlive the modal loop and are read after it.
            out.heard = requests_since(before);
            out.selected_row = selected_row(*dialog.file_list);
            wxWindow* focus = focus_within(dialog);
            // The list control may hold the focus in an inner child window, so a focus whose
            // parent is the list counts as well.
            out.list_focused = focus && (focus == dialog.file_list || focus->GetParent() == dialog.file_list);
            // `act` may already have ended the dialog by Enter, Escape or a menu command, and
            // EndModal is only valid on a modal one. wxID_ABORT in the result therefore means that
            // nothing in `act` closed the list.
            if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
        });
        out.result = dialog.ShowModal();
        current_ = nullptr;
        out.selected_path = dialog.selected_path;
        for (long row = 0; row < dialog.file_list->GetItemCount(); ++row)
            out.rows.push_back(dialog.file_list->GetItemText(row).utf8_string());
        return out;
    }

    fs::path folder;

private:
    ProgramOpenDialog* current_ = nullptr;
};

// The opener's order: the title as blocking speech, then row 0 once; only
// program files are listed, a folder never.
TEST_F(ProgramOpenDialogTest, TitleThenFirstRowOnce) {
    // The files are made out of order and with mixed letter case: a.BAS and b.Txt must come out
    // sorted. In c.bas.bak only the last extension counts, so it is left out, as is the folder
    // old.bas in spite of its name.
    add_files({"b.Txt", "a.BAS", "c.bas.bak", "readme.md"});
    fs::create_directory(folder / "old.bas");
    ModalAnswerer answerer(wxID_NONE);
    ProgramOpenDialog dialog(frame, kTitle, folder, *frame->tts_queue, *frame->tts_interrupt_event,
                             frame->sound_queue);
    EXPECT_EQ(selected_row(*dialog.file_list), -1);
    wxListItem column;
    // GetColumn fills in only the parts named in the mask; without this the heading would come
    // back empty.
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(dialog.file_list->GetColumn(0, column));
    EXPECT_EQ(column.GetText(), "Filename");
    EXPECT_EQ(dialog.file_list->GetColumnCount(), 1);

    const std::size_t before = requests().size();
    std::vector<std::string> heard;
    long row = -2;
    answerer.on_shown([&](wxDialog&) {
        // Waits for the two expected requests, then pumps on, so that a second speaking of row 0
        // would turn up as a third request and fail the exact comparison.
        ASSERT_TRUE(pump_until([&] { return requests_since(before).size() >= 2; }, std::chrono::seconds(5)));
        pump_for(milliseconds(300));
        heard = requests_since(before);
        row = selected_row(*dialog.file_list);
        dialog.EndModal(wxID_CANCEL);
    });
    // Called before ShowModal, whose event loop then lets the continuation run: the row is
    // selected only after the title has been spoken.
    announce_title_then(*frame->tts_queue, kTitle, &dialog, [&] { dialog.announce_and_select_first_item(); });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(heard, (std::vector<std::string>{"SPEAK_BLOCKING@56 " + kTitle, "SPEAK_PURGE a.BAS"}));
    EXPECT_EQ(row, 0);
    ASSERT_EQ(dialog.file_list->GetItemCount(), 2);
    EXPECT_EQ(dialog.file_list->GetItemText(0), "a.BAS");
    EXPECT_EQ(dialog.file_list->GetItemText(1), "b.Txt");
}

TEST_F(ProgramOpenDialogTest, KeysAtTheEndsAndInside) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool select_first;
        std::vector<int> keys;
        std::vector<std::string> heard;
        long row;
    };
    // The first row's speech opens every list that selects it. With three files, three Downs give
    // b, then c, then the boundary sound and c again, and the selection stays on row 2. With one
    // file both arrows hit an end, so each gives the sound and the same row.
    const std::vector<Case> cases = {
        {"empty: Down sounds, Up and Enter say nothing", {}, false, {WXK_DOWN, WXK_UP, WXK_RETURN}, {kBoundary}, -1},
        {"Up on row 0", {"a.bas", "b.bas", "c.bas"}, true, {WXK_UP},
         {"SPEAK_PURGE a.bas", kBoundary, "SPEAK_PURGE a.bas"}, 0},
        {"Down to the last row and past it", {"a.bas", "b.bas", "c.bas"}, true, {WXK_DOWN, WXK_DOWN, WXK_DOWN},
         {"SPEAK_PURGE a.bas", "SPEAK_PURGE b.bas", "SPEAK_PURGE c.bas", kBoundary, "SPEAK_PURGE c.bas"}, 2},
        {"End, then Home", {"a.bas", "b.bas", "c.bas"}, true, {WXK_END, WXK_HOME},
         {"SPEAK_PURGE a.bas", "SPEAK_PURGE c.bas", "SPEAK_PURGE a.bas"}, 0},
        {"one row: Up and Down both repeat it", {"only.bas"}, true, {WXK_UP, WXK_DOWN},
         {"SPEAK_PURGE only.bas", kBoundary, "SPEAK_PURGE only.bas", kBoundary, "SPEAK_PURGE only.bas"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, or the files of the case before would still be
        // listed.
        fs::remove_all(folder);
        fs::create_directories(folder);
        add_files(c.files);
        bool cut_by_up = false;
        const Outcome out = show(c.select_first, [&](ProgramOpenDialog& dialog) {
            for (int key : c.keys) {
                // Up on an empty list queues nothing, so its only visible effect is the interrupt
                // flag. The flag is cleared just before the key and read just after it, so that
                // the set state can come from this key alone.
                if (key == WXK_UP && c.files.empty()) dialog.tts_interrupt_event.clear();
                keys({{key, 0}});
                if (key == WXK_UP && c.files.empty()) cut_by_up = dialog.tts_interrupt_event.is_set();
                // Longer than the 150 ms repeat, so the row spoken again after the boundary sound
                // is queued before the next key can get in its way.
                pump_for(milliseconds(200));
            }
        });
        EXPECT_EQ(out.heard, c.heard);
        EXPECT_EQ(out.selected_row, c.row);
        EXPECT_EQ(out.result, wxID_ABORT);  // still open: Enter on no row does nothing
        EXPECT_FALSE(out.selected_path);
        if (c.files.empty()) {
            EXPECT_TRUE(cut_by_up);
        }
    }
}

TEST_F(ProgramOpenDialogTest, CtrlAloneStopsSpeechAndQueuesInterrupt) {
    add_files({"a.bas", "b.bas"});
    bool set_at_once = false;
    const Outcome out = show(true, [&](ProgramOpenDialog& dialog) {
        dialog.tts_interrupt_event.clear();
        wxUIActionSimulator sim;
        // Ctrl is held down without another key, and the flag is read before KeyUp: speech has to
        // stop on the press, not on the release.
        sim.KeyDown(WXK_CONTROL);
        pump_until([&] { return dialog.tts_interrupt_event.is_set(); }, milliseconds(500));
        set_at_once = dialog.tts_interrupt_event.is_set();
        sim.KeyUp(WXK_CONTROL);
    });
    EXPECT_TRUE(set_at_once);
    EXPECT_EQ(out.heard, (std::vector<std::string>{"SPEAK_PURGE a.bas", "INTERRUPT"}));
    EXPECT_EQ(out.selected_row, 0);
}

TEST_F(ProgramOpenDialogTest, EnterGivesThePathEscapeAndCloseBoxCancel) {
    // A lone E8 byte followed by a dot is invalid UTF-8. The row can show it only with a
    // replacement character, while the chosen path must keep the original byte to open the file.
    const std::string not_utf8 = "hra\xE8.bas";  // a Latin-2 name
    add_files({"Game.bas", not_utf8});
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool close_box;
        int result;
        std::optional<fs::path> path;
    };
    const std::vector<Case> cases = {
        {"Enter", {WXK_RETURN}, false, wxID_OK, folder / "Game.bas"},
        {"Enter on a name that is not UTF-8", {WXK_DOWN, WXK_RETURN}, false, wxID_OK, folder / not_utf8},
        {"Escape", {WXK_ESCAPE}, false, wxID_CANCEL, std::nullopt},
        {"close box", {}, true, wxID_CANCEL, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = show(true, [&](ProgramOpenDialog& dialog) {
            for (int key : c.keys) keys({{key, 0}});
            if (c.close_box) dialog.Close();
        });
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.selected_path, c.path);
        if (c.path) {
            // Shows that the path names the real file on disk; one rebuilt from the row's text
            // would not, for the Latin-2 name.
            EXPECT_TRUE(fs::is_regular_file(*c.path));
        }
        // EF BF BD is U+FFFD in UTF-8, standing in the row for the single byte E8.
        EXPECT_EQ(out.rows, (std::vector<std::string>{"Game.bas", "hra\xEF\xBF\xBD.bas"}));
        // Leaving says nothing and stops nothing.
        EXPECT_EQ(std::count(out.heard.begin(), out.heard.end(), std::string("INTERRUPT")), 0);
    }
}

// Not a folder: the spoken error box comes while the dialog is built, its
// speech through the dialog's queue; the list then stays empty.
TEST_F(ProgramOpenDialogTest, UnreadableFolderIsReportedFirst) {
    add_files({"plain.bas"});
    const fs::path not_a_folder = folder / "plain.bas";
    const std::size_t before = requests().size();
    // Has to exist before the dialog: the constructor itself shows the modal error box and would
    // wait there for an answer.
    ModalAnswerer answerer(wxID_OK);
    ProgramOpenDialog dialog(frame, kTitle, not_a_folder, *frame->tts_queue, *frame->tts_interrupt_event,
                             frame->sound_queue);
    // Checked before the list is ever shown, so the box must have come and been answered within
    // the constructor.
    ASSERT_EQ(answerer.seen().size(), 1u);
    const std::string message = "Error reading the program directory: Not a directory: " + not_a_folder.string();
    EXPECT_EQ(answerer.seen()[0].message, message);
    EXPECT_EQ(answerer.seen()[0].title, "Error");
    EXPECT_EQ(dialog.file_list->GetItemCount(), 0);
    pump_for(milliseconds(100));
    EXPECT_EQ(requests_since(before),
              (std::vector<std::string>{"SPEAK_BLOCKING@56 Error. " + message + ". Press Enter.", "INTERRUPT"}));
}

// Ctrl+M opens the application menu above the list. Escape there brings the
// list back with its title and row; a command chosen there ends the list
// with wxID_CANCEL and then runs in the main window.
TEST_F(ProgramOpenDialogTest, CtrlMOpensTheApplicationMenu) {
    add_files({"a.bas", "b.bas"});
    struct Case {
        const char* what;
        bool select_first;
        std::vector<int> list_keys;
        std::vector<int> menu_keys;
        int result;
        std::string spoken_back;
    };
    // The menu opens on File. Five Downs reach Window, Enter goes into it, one more Down moves
    // from its first command to the second, and Enter runs that. This case stands last because it
    // leaves the main window in editor mode.
    const std::vector<Case> cases = {
        {"Escape on row 1", true, {WXK_DOWN}, {WXK_ESCAPE}, wxID_ABORT, "SPEAK_PURGE " + kTitle + ". b.bas"},
        {"Escape with nothing selected", false, {}, {WXK_ESCAPE}, wxID_ABORT, "SPEAK_PURGE " + kTitle},
        // Window, its first command, the second: Editor mode.
        {"Editor mode chosen", true, {},
         {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN, WXK_DOWN, WXK_RETURN}, wxID_CANCEL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the wait for editor mode at the end could succeed without the menu command
        // having done anything.
        ASSERT_NE(frame->console().active_mode(), "editor");
        bool menu_seen = false;
        std::vector<std::string> after_menu;
        std::size_t before_menu = 0;
        const std::string menu_announced = "SPEAK_PURGE Main menu. File, Submenu";
        const Outcome out = show(
            c.select_first,
            [&](ProgramOpenDialog& dialog) {
                for (int key : c.list_keys) keys({{key, 0}});
                // Set before Ctrl+M is sent, because the menu's callback reads it to search only
                // the speech that follows the key.
                before_menu = requests().size();
                keys({{'m', wxMOD_CONTROL}});
                pump_for(milliseconds(100));
                // The list is no longer modal when a menu command has ended it; only a list that
                // came back has speech to check.
                if (dialog.IsModal()) {
                    const std::vector<std::string> heard = requests_since(before_menu);
                    // Kept from the menu's announcement onwards. If that was never heard the
                    // result is empty, which the assertion after the showing catches before back()
                    // is used.
                    after_menu = {std::find(heard.begin(), heard.end(), menu_announced), heard.end()};
                }
            },
            [&](wxDialog& menu) {
                menu_seen = dynamic_cast<ApplicationMenuDialog*>(&menu) != nullptr;
                give_x_focus(menu);
                // The menu's keys are held back until it has announced its first entry, so that
                // the Downs are counted from there.
                ASSERT_TRUE(pump_until([&] {
                    const std::vector<std::string> heard = requests_since(before_menu);
                    return std::find(heard.begin(), heard.end(), menu_announced) != heard.end();
                }, std::chrono::seconds(5)));
                for (int key : c.menu_keys) keys({{key, 0}});
                pump_for(milliseconds(50));
            });
        EXPECT_TRUE(menu_seen);
        EXPECT_EQ(out.result, c.result);
        EXPECT_FALSE(out.selected_path);
        if (c.result == wxID_CANCEL) {
            // The command runs in the main window after the list has ended, so the mode may change
            // only some time after ShowModal has returned.
            ASSERT_TRUE(pump_until([&] { return frame->console().active_mode() == "editor"; }, std::chrono::seconds(5)));
        } else {
            ASSERT_FALSE(after_menu.empty());
            // The last thing heard must be the list's return: the title with the selected row, as
            // in "List of saved programs. b.bas" after one Down, or the title alone when no row is
            // selected.
            EXPECT_EQ(after_menu.back(), c.spoken_back);
            EXPECT_TRUE(out.list_focused);
        }
    }
}

}  // namespace
}  // namespace tolvan::testing
