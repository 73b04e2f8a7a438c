#pragma once
// The findings of a program check, one row each, said after the summary;
// Enter hands the chosen finding back (selected_issue, wxID_OK) so that the
// opener can move the editor's caret to it. Nothing in it can be changed.
#include <optional>
#include <string>
#include <vector>

#include "checker/check_issue.h"
#include "dialogs/closable_list_dialog.h"

namespace tolvan {

class ProgramCheckDialog : public ClosableListDialog {
public:
    // `issues` holds at least one finding; `summary` is said before the first.
    ProgramCheckDialog(wxWindow* parent, std::vector<CheckIssue> issues, const std::string& summary);

    const std::vector<CheckIssue>& issues() const { return issues_; }
    // The words heard 100 ms after construction.
    const std::string& opening_speech() const { return opening_speech_; }

    std::optional<CheckIssue> selected_issue;

private:
    std::string row_text(long row) const override;
    void on_row_activated(long row) override;
    // Space changes nothing: the generic list control would activate the
    // row with it, so it is kept from the control.
    bool on_own_key(int key_code, long selected) override {
        (void)selected;
        return key_code == WXK_SPACE;
    }

    std::vector<CheckIssue> issues_;
    std::string opening_speech_;
};

}  // namespace tolvan
