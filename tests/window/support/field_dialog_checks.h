#pragma once
// Checks both field dialogs share: the layout (title, 400 by 150, the label
// before the field, OK the default button, Cancel), and that the field has
// the keyboard once the dialog is shown and Escape there cancels it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "window/support/modal_script.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {

// The main window greeted and ready, for a field dialog over it.
class FieldDialogTest : public ProgramRunFixture {
protected:
    void SetUp() override {
        ProgramRunFixture::SetUp();
        open_ready();
    }
    // Requests since `from` once nothing new has come for a moment.
    std::vector<std::string> settled_since(std::size_t from) {
        std::size_t count = 0;
        do {
            count = requests_since(from).size();
            pump_for(std::chrono::milliseconds(150));
        } while (requests_since(from).size() != count);
        return requests_since(from);
    }
};

inline void expect_field_dialog_layout(wxDialog& dialog, wxTextCtrl& field, const std::string& title,
                                       const std::string& label) {
    EXPECT_EQ(dialog.GetTitle().utf8_string(), title);
    EXPECT_EQ(dialog.GetSize(), wxSize(400, 150));
    EXPECT_TRUE(field.HasFlag(wxTE_PROCESS_TAB));
    auto* shown_label = dynamic_cast<wxStaticText*>(field.GetPrevSibling());
    ASSERT_NE(shown_label, nullptr);
    EXPECT_EQ(shown_label->GetLabel().utf8_string(), label);
    auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(dialog.GetDefaultItem(), ok);
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
}

// Shows the dialog modally; Escape pressed in the field ends it.
inline void expect_field_focused_and_escape_cancels(wxDialog& dialog, wxTextCtrl& field) {
    bool field_focused = false;
    const ModalRun run = run_modal(dialog, [&] {
        pump_until([&] { return wxWindow::FindFocus() == &field; }, std::chrono::seconds(2));
        field_focused = wxWindow::FindFocus() == &field;
        wxUIActionSimulator().Char(WXK_ESCAPE);
        pump_until([&] { return !dialog.IsModal(); }, std::chrono::seconds(2));
    });
    EXPECT_TRUE(field_focused);
    EXPECT_EQ(run.result, wxID_CANCEL);
    EXPECT_FALSE(run.left_open);
}

// Shift+`key` pressed in the shown dialog's field holding "hello" with the
// selection from..to (the caret at `from`, as on Windows): the sounds it
// made, read through `requests` (what the workers took so far).
inline std::vector<std::string> shift_key_sounds(wxDialog& dialog, wxTextCtrl& field, long from, long to, int key,
                                                 const std::function<std::vector<std::string>()>& requests) {
    std::size_t before = 0;
    run_modal(dialog, [&] {
        field.ChangeValue("hello");
        field.SetFocus();
        pump_until([&] { return wxWindow::FindFocus() == &field; }, std::chrono::seconds(2));
        // After the focus: GTK selects a field's whole text when it gets it.
        field.SetSelection(from, to);
        pump_for(std::chrono::milliseconds(20));
        before = requests().size();
        wxUIActionSimulator().Char(key, wxMOD_SHIFT);
        pump_for(std::chrono::milliseconds(300));
    });
    std::vector<std::string> sounds;
    const std::vector<std::string> all = requests();
    for (std::size_t i = before; i < all.size(); ++i) {
        if (all[i] == "CLICK 2" || all[i] == "BEEP") sounds.push_back(all[i]);
    }
    return sounds;
}

}  // namespace tolvan::testing
