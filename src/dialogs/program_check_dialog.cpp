/*
 * Shows each finding as a row of a closable list, speaks the summary together with the first
 * finding, and copies the activated finding out for the opener.
 */
#include "dialogs/program_check_dialog.h"

#include <wx/listctrl.h>

#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {

ProgramCheckDialog::ProgramCheckDialog(wxWindow* parent, std::vector<CheckIssue> issues, const std::string& summary)
    : ClosableListDialog(parent, _("Program check"), wxSize(600, 400), _("Error"), 560, _("Close program check")),
      issues_(std::move(issues)) {
    suppress_speech = true;
    insert_rows(static_cast<long>(issues_.size()));
    select_silently(0);
    item_list->SetFocus();
    // With no findings `first` stays empty, and the speech is the summary followed by a single
    // space.
    const std::string first = issues_.empty() ? std::string() : issues_.front().text();
    opening_speech_ = format_message("%s %s", std::vector<MessageArg>{summary, first});
    speak_opening_later(opening_speech_);
}

std::string ProgramCheckDialog::row_text(long row) const {
    // A row outside the findings gives an empty string: with three findings, row 3 is already
    // outside.
    if (row < 0 || row >= static_cast<long>(issues_.size())) return {};
    return issues_[static_cast<std::size_t>(row)].text();
}

void ProgramCheckDialog::on_row_activated(long row) {
    if (row < static_cast<long>(issues_.size())) selected_issue = issues_[static_cast<std::size_t>(row)];
}

}  // namespace tolvan
