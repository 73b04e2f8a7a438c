// Check program (Ctrl+F5): the editor's text through the static checker,
// the findings in a list, the caret to the one chosen. Nothing is run and
// nothing of the window's interpreter is touched.
#include <wx/textctrl.h>

#include "window/window_services.h"
#include "dialogs/program_check_dialog.h"
#include "editor/debugger.h"
#include "editor/logic/program_check_outcome.h"

namespace tolvan {
namespace {

// The control has handled the caret move by then.
constexpr int kCheckLineSpeechDelayMs = 10;

}  // namespace

void Debugger::on_check_program() {
    if (refused_while_busy()) return;
    ProgramCheckOutcome outcome = check_editor_program(editor_.GetValue().utf8_string());
    if (outcome.issues.empty()) {
        window_.speak(outcome.speech);
        return;
    }
    std::optional<CheckIssue> chosen;
    {
        ProgramCheckDialog dialog(window_.window(), std::move(outcome.issues), outcome.speech);
        if (dialog.ShowModal() == wxID_OK) chosen = dialog.selected_issue;
    }
    if (!chosen) {
        return_from_list();
        return;
    }
    const auto position = static_cast<long>(chosen->offset);
    editor_.SetInsertionPoint(position);
    editor_.ShowPosition(position);
    if (host_->editor_mode_active()) {
        editor_.SetFocus();
        window_.post_delayed(kCheckLineSpeechDelayMs, [this] { host_->announce_editor_current_line(); });
    } else {
        host_->switch_to_editor_mode();
    }
}

}  // namespace tolvan
