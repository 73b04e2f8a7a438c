// The caret's position in the editor, spoken.
#include "editor/editor_commands.h"

#include <algorithm>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "editor/logic/editor_lines.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

std::wstring editor_wide_text(wxTextCtrl& editor) { return editor.GetValue().ToStdWstring(); }

}  // namespace

// Works on a fresh copy of the whole text and changes neither the caret nor the remembered
// selection, so a later Shift move still compares against the same range.
void EditorCommands::on_report_position() {
    const std::wstring text = editor_wide_text(editor_);
    const long pos = editor_.GetInsertionPoint();
    // A negative position would wrap to a huge index in the unsigned cast, so -1 is looked up as
    // 0.
    const CaretPosition at = caret_position(text, static_cast<std::size_t>(std::max<long>(pos, 0)));
    // The line number can be absent and is dereferenced only here; the column is spoken either
    // way.
    if (at.line_number) {
        window_.speak(format_message(_("Line %d, character %d"), std::vector<MessageArg>{*at.line_number, at.column}));
    } else {
        window_.speak(format_message(_("Line without number, character %d"), std::vector<MessageArg>{at.column}));
    }
}

}  // namespace tolvan
