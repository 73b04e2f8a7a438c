// The editor row under the caret and the caret's position, spoken.
#include "app/my_frame.h"
#include "editor/logic/editor_lines.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {
namespace {

std::wstring editor_wide_text(wxTextCtrl& editor) { return editor.GetValue().ToStdWstring(); }

}  // namespace

void MyFrame::announce_editor_current_line() {
    try {
        const long pos = editor->GetInsertionPoint();
        long col = 0, row = 0;
        const std::wstring text = editor_wide_text(*editor);
        std::wstring line;
        const bool located = editor->PositionToXY(pos, &col, &row);
        if (located) {
            line = editor->GetLineText(row).ToStdWstring();
            while (!line.empty() && (line.back() == L'\r' || line.back() == L'\n')) line.pop_back();
        } else {
            const LineSpan span = line_around(text, static_cast<std::size_t>(std::max<long>(pos, 0)));
            line = text.substr(span.start, span.end - span.start);
            const std::wstring blanks = L" \t\r\n\v\f";
            const auto first = line.find_first_not_of(blanks);
            line = first == std::wstring::npos ? std::wstring() : line.substr(first, line.find_last_not_of(blanks) - first + 1);
        }
        if (line.empty()) {
            speak(_("Blank"));
            return;
        }
        const std::string spoken = wxString(line).utf8_string();
        const bool breakpoint =
            located && !interpreter->breakpoints.empty() &&
            is_breakpoint_line(text, static_cast<std::size_t>(pos), [this](std::int64_t number) {
                return interpreter->breakpoint_list().contains(number);
            });
        if (breakpoint) {
            sound_queue.put(SoundThenTtsCmd{ToneParams{{500.0, 700.0}, 100.0, 3}, spoken, nullptr});
        } else {
            speak(spoken);
        }
    } catch (const std::exception&) {
    }
}

void MyFrame::on_report_position(wxCommandEvent&) {
    const std::wstring text = editor_wide_text(*editor);
    const long pos = editor->GetInsertionPoint();
    const CaretPosition at = caret_position(text, static_cast<std::size_t>(std::max<long>(pos, 0)));
    if (at.line_number) {
        speak(format_message(_("Line %d, character %d"), std::vector<MessageArg>{*at.line_number, at.column}));
    } else {
        speak(format_message(_("Line without number, character %d"), std::vector<MessageArg>{at.column}));
    }
}

}  // namespace tolvan
