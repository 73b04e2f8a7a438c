// The shared text-field keys on real GTK text controls, pressed as real
// keys: a handler calls the helpers in the order every field uses them, and
// what the control then holds, where its caret is and what was said are
// checked.
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "window/key_helpers.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

// Presses simulated keys in three real text controls (multi-line, single-line and read-only) and
// compares the text, the caret and the announcements with a table. All three share one key-down
// handler, which first offers the key to the clear-line helper and passes it on only when that
// declines. Announcements are collected in a list that is emptied before each press. The window
// must be shown and hold the X focus before any key is sent, because the simulator's keys go
// wherever the display's focus is. Two further tests call the helpers directly, without a key
// press.
class TextFieldKeysWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = new wxFrame(nullptr, wxID_ANY, "keys");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // As the editor and the input field are made.
        editor_ = new wxTextCtrl(window_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 120),
                                 wxTE_MULTILINE | wxTE_RICH2 | wxWANTS_CHARS | wxTE_DONTWRAP);
        field_ = new wxTextCtrl(window_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER);
        read_only_ = new wxTextCtrl(window_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 60),
                                    wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
        for (wxTextCtrl* ctrl : {editor_, field_, read_only_}) {
            sizer->Add(ctrl, 0, wxEXPAND);
            ctrl->Bind(wxEVT_KEY_DOWN, [this, ctrl](wxKeyEvent& event) {
                // Returning without Skip ends the key here, so the control does not also act on
                // it: a cleared line is not followed by the control's own Backspace.
                if (handle_clear_line_key(event, ctrl, [this](const std::string& s) { said_.push_back(s); })) return;
                pass_key_to_text_ctrl(event, *ctrl, get_mapped_key_code(event));
            });
        }
        window_->SetSizerAndFit(sizer);
        window_->Show();
        pump_until([&] { return window_->IsShownOnScreen(); }, std::chrono::seconds(5));
        give_x_focus(*window_);
        pump_for(std::chrono::milliseconds(30));
    }
    void TearDown() override {
        // A frame is deleted later, from the event loop, so the pump lets it go before the next
        // test makes its own.
        window_->Destroy();
        pump_for(std::chrono::milliseconds(10));
    }

    // Puts `text` in `ctrl` with the caret (or a selection) and presses a key.
    void press(wxTextCtrl* ctrl, const std::string& text, long caret, int key, int modifiers,
               long sel_from = -1, long sel_to = -1) {
        said_.clear();
        ctrl->SetFocus();
        // ChangeValue replaces the text without sending a text-changed event, unlike SetValue.
        ctrl->ChangeValue(wxString::FromUTF8(text));
        // With a selection the caret argument is not used; rows that select give the selection's
        // end as their caret for the reader.
        if (sel_from >= 0) ctrl->SetSelection(sel_from, sel_to);
        else ctrl->SetInsertionPoint(caret);
        // Lets the focus change and the new text settle before the key is sent, since the key goes
        // to whichever control has the focus.
        pump_for(std::chrono::milliseconds(20));
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        pump_for(std::chrono::milliseconds(40));
    }

    wxFrame* window_ = nullptr;
    wxTextCtrl* editor_ = nullptr;
    wxTextCtrl* field_ = nullptr;
    wxTextCtrl* read_only_ = nullptr;
    std::vector<std::string> said_;
};

// One row: the text and caret or selection before the key, and what must hold after it. Positions
// count characters from 0, with a line break as one.
struct RealKeyCase {
    const char* name;
    char which;  // 'e' editor, 'f' single-line field, 'r' read-only
    std::string text;
    long caret;
    int key;
    int modifiers;
    // The end is exclusive, and -1 stands for no selection: 1 to 4 in "abcdef" covers "bcd", which
    // leaves "aef".
    long sel_from, sel_to;
    std::string after;
    long caret_after;
    bool says_line_deleted;
};

// In "first\nmiddle\nlast" the lines start at 0, 6 and 13. Caret 8 is in the middle line, which
// goes with its break, so "last" now starts at 6. Caret 15 is in the last line, which has no break
// after it; the one before it goes instead, and the caret lands at 6, the start of "middle". The
// empty line after a final break, caret 13, behaves the same way.
TEST_F(TextFieldKeysWindowTest, RealKeysEditAsTheSharedRulesSay) {
    const std::vector<RealKeyCase> cases = {
        {"Shift+F6 on the middle line", 'e', "first\nmiddle\nlast", 8, WXK_F6, wxMOD_SHIFT, -1, -1, "first\nlast", 6, true},
        {"Shift+Backspace on the last line", 'e', "first\nmiddle\nlast", 15, WXK_BACK, wxMOD_SHIFT, -1, -1, "first\nmiddle", 6, true},
        {"Shift+F6 after a final break", 'e', "first\nmiddle\n", 13, WXK_F6, wxMOD_SHIFT, -1, -1, "first\nmiddle", 6, true},
        {"Shift+F6 in a single-line field", 'f', "PRINT 1", 3, WXK_F6, wxMOD_SHIFT, -1, -1, "", 0, true},
        {"Shift+Backspace in an empty field", 'f', "", 0, WXK_BACK, wxMOD_SHIFT, -1, -1, "", 0, true},
        {"Shift+F6 on a read-only control", 'r', "a\nb", 1, WXK_F6, wxMOD_SHIFT, -1, -1, "a\nb", 1, false},
        {"Alt+Shift+F6 deletes nothing", 'e', "a\nb", 1, WXK_F6, wxMOD_ALT | wxMOD_SHIFT, -1, -1, "a\nb", 1, false},
        {"Ctrl+F6 is not remapped", 'e', "abc", 2, WXK_F6, wxMOD_CONTROL, -1, -1, "abc", 2, false},
        {"F6 as Backspace", 'e', "ab\ncd", 3, WXK_F6, 0, -1, -1, "abcd", 2, false},
        {"F6 at 0 does nothing", 'f', "abc", 0, WXK_F6, 0, -1, -1, "abc", 0, false},
        {"F7 as Delete", 'f', "abc", 1, WXK_F7, 0, -1, -1, "ac", 1, false},
        {"Shift+F7 as Delete", 'e', "abc", 0, WXK_F7, wxMOD_SHIFT, -1, -1, "bc", 0, false},
        {"F7 at the end does nothing", 'f', "abc", 3, WXK_F7, 0, -1, -1, "abc", 3, false},
        {"F6 deletes exactly the selection", 'e', "abcdef", 4, WXK_F6, 0, 1, 4, "aef", 1, false},
        {"F7 deletes exactly the selection", 'f', "abcdef", 5, WXK_F7, 0, 2, 5, "abf", 2, false},
        {"F8 breaks the editor's line", 'e', "10 PRINT", 2, WXK_F8, 0, -1, -1, "10\n PRINT", 3, false},
        // Passed on untouched, so the control's own Backspace acts.
        {"plain Backspace reaches the control", 'e', "abc", 3, WXK_BACK, 0, -1, -1, "ab", 2, false},
    };
    for (const RealKeyCase& c : cases) {
        wxTextCtrl* ctrl = c.which == 'e' ? editor_ : c.which == 'f' ? field_ : read_only_;
        // Every row sets the text and caret anew, so no row depends on what an earlier one left in
        // the control.
        press(ctrl, c.text, c.caret, c.key, c.modifiers, c.sel_from, c.sel_to);
        EXPECT_EQ(ctrl->GetValue().utf8_string(), c.after) << c.name;
        EXPECT_EQ(ctrl->GetInsertionPoint(), c.caret_after) << c.name;
        // Rows that clear no line expect an empty list, so an unwanted announcement fails them as
        // well.
        EXPECT_EQ(said_, c.says_line_deleted ? std::vector<std::string>{"Line deleted"} : std::vector<std::string>{})
            << c.name;
    }
}

// A line break counts as one position in GTK's multi-line control too, and
// letters beyond ASCII as one each.
TEST_F(TextFieldKeysWindowTest, ClearTextLineCountsCharactersOnARealControl) {
    // Three lines of two, three and one letters, the first five letters taking two bytes each. In
    // characters they start at 0, 3 and 7, so caret 5 is inside the second line.
    editor_->ChangeValue(wxString::FromUTF8("\xc4\x8d\xc3\xad\n\xc5\xbe\xc5\xa1\xc5\x99\nx"));
    editor_->SetInsertionPoint(5);
    clear_text_line(*editor_);
    EXPECT_EQ(editor_->GetValue().utf8_string(), "\xc4\x8d\xc3\xad\nx");
    // The last line moves up to the cleared line's start at 3: two letters and a break. Counted in
    // bytes that start would be 5.
    EXPECT_EQ(editor_->GetInsertionPoint(), 3);
}

// Windows that are not text controls leave the key to their caller.
TEST_F(TextFieldKeysWindowTest, ClearLineKeyOnAWindowThatIsNoTextControl) {
    // Built by hand and never sent, so the helper's answer is seen without any control handling
    // the key.
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = WXK_F6;
    event.SetShiftDown(true);
    bool spoke = false;
    EXPECT_FALSE(handle_clear_line_key(event, window_, [&](const std::string&) { spoke = true; }));
    // A null window is declined just like the frame above, so a caller may pass on a focus lookup
    // that found nothing.
    EXPECT_FALSE(handle_clear_line_key(event, nullptr, [&](const std::string&) { spoke = true; }));
    // The field is still empty here, yet the key counts as handled and is announced, as in the
    // table's empty-field row.
    EXPECT_TRUE(handle_clear_line_key(event, field_, [&](const std::string&) { spoke = true; }));
    EXPECT_TRUE(spoke);
}

}  // namespace
}  // namespace tolvan::testing
