#pragma once
// The debugger's variable list: every variable and array of the interpreter
// with its value, read anew whenever a row is shown or spoken. Space
// watches or stops watching the selected variable; Enter hands the variable
// back for a value edit (edit_request, wxID_OK). The opener reads
// edit_request and selected_index after the modal loop, and reopens the list
// on that row after an edit with a message to be said first.
#include <optional>
#include <string>
#include <vector>

#include "dialogs/closable_list_dialog.h"
#include "dialogs/logic/variable_rows.h"

namespace tolvan {

class TolvanInterpreter;

class VariableListDialog : public ClosableListDialog {
public:
    // Runs on the GUI thread while no program runs. `selected_index` is kept
    // within the rows; `message` (when not empty) and the title (when
    // `announce_title`) come before the row in the opening words.
    VariableListDialog(wxWindow* parent, TolvanInterpreter& interpreter, long selected_index = 0,
                       bool announce_title = true, const std::optional<std::string>& message = std::nullopt);

    // The row text of entries()[index], from the interpreter as it is now.
    std::string item_text(long index) const;
    const std::vector<VariableEntry>& entries() const { return entries_; }
    // The words heard 100 ms after construction.
    const std::string& opening_speech() const { return opening_speech_; }

    std::optional<VariableEntry> edit_request;
    long selected_index = 0;

private:
    std::string row_text(long row) const override { return item_text(row); }
    std::string empty_list_text() const override;
    void on_row_selected(long row) override { selected_index = row; }
    void on_row_activated(long row) override;
    bool on_own_key(int key_code, long selected) override;
    void toggle_watch(long row);

    TolvanInterpreter& interpreter_;
    std::vector<VariableEntry> entries_;
    std::string opening_speech_;
};

}  // namespace tolvan
