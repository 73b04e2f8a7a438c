// Every spoken error box over a dialog, closed with Enter: its speech is cut
// and then the dialog says where the keyboard is, with the words it said on
// opening (a field's prompt and what the field holds), and nothing cuts that.
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>

#include "dialogs/folder_picker_dialog.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/save_program_dialog.h"
#include "editor/logic/variable_edit_texts.h"
#include "engine/interpreter.h"
#include "window/support/field_dialog_checks.h"
#include "window/support/modal_answerer.h"
#include "window/support/modal_script.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Requests = std::vector<std::string>;

struct ReturnCase {
    const char* what;
    // The dialog over the main window.
    std::function<std::unique_ptr<wxDialog>()> open;
    // Run once it is shown: puts the entry in place and gives back the
    // control whose Enter brings the box, and which has the keyboard after.
    std::function<wxWindow*(wxDialog&)> prepare;
    std::string box_speech;
    Requests said_after;
    // A list says itself again on each focus the closing box gives back,
    // which the toolkit may give more than once.
    bool last_may_repeat = false;
};

class ErrorBoxReturnTest : public FieldDialogTest {
protected:
    // Enter in the prepared control, and Enter again in the box it brings.
    struct Closed {
        Requests heard;
        bool box_answered = false;
        bool keyboard_back = false;
    };
    Closed refuse_and_close(wxDialog& dialog, const ReturnCase& c) {
        Closed out;
        std::size_t from = 0;
        run_modal(dialog, [&] {
            wxWindow* control = c.prepare(dialog);
            control->SetFocus();
            pump_until([&] { return focused(control); }, std::chrono::seconds(2));
            settled_since(mark());  // the opening words and the focus over
            from = mark();
            ModalAnswerer answerer(wxID_NONE);
            answerer.on_shown([&](wxDialog& box) {
                give_x_focus(box);
                pump_for(milliseconds(30));
                wxUIActionSimulator().Char(WXK_RETURN);
            });
            press_key(WXK_RETURN);
            out.box_answered = pump_until([&] { return !answerer.seen().empty() && answerer.seen()[0].result == wxID_OK; });
            out.keyboard_back = pump_until([&] { return focused(control); }, std::chrono::seconds(2));
            settled_since(from);
        });
        out.heard = settled_since(from);
        return out;
    }
    static wxWindow* put_text(wxTextCtrl& field, const std::string& text) {
        field.ChangeValue(wxString::FromUTF8(text));
        field.SetInsertionPointEnd();
        return &field;
    }
    std::function<std::unique_ptr<wxDialog>()> entry(std::string initial, std::string mode,
                                                      std::optional<std::int64_t> min_line = {},
                                                      std::optional<std::int64_t> max_line = {},
                                                      std::optional<std::string> prompt = {},
                                                      LineEntryValidator validator = {}) {
        return [=, this] {
            return std::make_unique<SearchTextDialog>(frame, initial, mode, min_line, max_line, prompt, validator);
        };
    }
    static std::function<wxWindow*(wxDialog&)> typed(std::string text) {
        return [text](wxDialog& d) { return put_text(*static_cast<SearchTextDialog&>(d).txt_search, text); };
    }
};

TEST_F(ErrorBoxReturnTest, ClosingTheBoxSaysWhereTheKeyboardIs) {
    TolvanInterpreter& interpreter = *frame->runs().interpreter();
    interpreter.array_vars.emplace("A", BasicArray({10, 5}));
    const std::string indices_prompt = array_indices_prompt("A", interpreter.array_vars.at("A"));
    const fs::path programs = temp_dir / "programs";
    const fs::path gone = temp_dir / "picked" / "gone";
    fs::create_directories(programs);
    fs::create_directories(gone);

    const std::vector<ReturnCase> cases = {
        {"the variable list's value field", entry("5", "value", {}, {}, variable_value_prompt("I"),
                                                  make_value_validator(false)),
         typed("x"), "SPEAK_BLOCKING@56 Error. Enter a valid number. Press Enter.",
         {purge("Value of variable I. Current value: x")}},
        {"the value field left empty", entry("5", "value", {}, {}, variable_value_prompt("I"),
                                             make_value_validator(false)),
         typed(""), "SPEAK_BLOCKING@56 Error. Enter a valid number. Press Enter.", {purge("Value of variable I")}},
        {"an array element's index field", entry("", "value", {}, {}, indices_prompt,
                                                 make_indices_validator(interpreter, "A")),
         typed("11,1"), "SPEAK_BLOCKING@56 Error. Index 11 is out of range for dimension 0 (0-10). Press Enter.",
         {purge(indices_prompt + ". Current value: 11,1")}},
        {"go to line", entry("", "line", 10, 30), typed("1x"),
         "SPEAK_BLOCKING@56 Error. Enter a valid line number. Press Enter.",
         {purge("Go to line. Enter line number in range 10 to 30 and press Enter.")}},
        {"find", entry("PRINT", "text"), typed("  "), "SPEAK_BLOCKING@56 Error. Enter search text. Press Enter.",
         {purge("Find text. Enter search text and press Enter.")}},
        {"the save dialog",
         [&] { return std::make_unique<SaveProgramDialog>(frame, programs); },
         [](wxDialog& d) { return put_text(*static_cast<SaveProgramDialog&>(d).txt_filename, " "); },
         "SPEAK_BLOCKING@56 Error. Enter filename. Press Enter.",
         {purge("Save program. Enter filename and press Enter.")}},
        // The settings' folder button: a folder that became a file once
        // listed cannot be opened.
        {"the settings' folder picker",
         [&] {
             return std::make_unique<FolderPickerDialog>(
                 frame, "Select programs folder", gone.parent_path().string(), *frame->tts_queue,
                 *frame->tts_interrupt_event, frame->sound_queue, system_folder_sources());
         },
         [&](wxDialog& d) {
             auto& picker = static_cast<FolderPickerDialog&>(d);
             picker.announce_and_select_first_item();
             fs::remove(gone);
             std::ofstream(gone) << "x";
             return static_cast<wxWindow*>(picker.folder_list);
         },
         "SPEAK_BLOCKING@56 Error. Not a directory: " + gone.string() + ". Press Enter.",
         {purge("Opened gone"), purge("Empty folder")}, true},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<wxDialog> dialog = c.open();
        const Closed closed = refuse_and_close(*dialog, c);
        EXPECT_TRUE(closed.box_answered);
        EXPECT_TRUE(closed.keyboard_back);
        Requests expected{c.box_speech, "INTERRUPT"};
        expected.insert(expected.end(), c.said_after.begin(), c.said_after.end());
        Requests heard = closed.heard;
        while (c.last_may_repeat && heard.size() > expected.size() && heard.back() == expected.back()) heard.pop_back();
        EXPECT_EQ(heard, expected);
    }
}

}  // namespace
}  // namespace tolvan::testing
