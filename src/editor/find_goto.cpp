// Find text (Ctrl+F, F3, Shift+F3) and go to a program line (Ctrl+G) in
// the editor: they move the caret and speak, never change the text.
#include "editor/editor_commands.h"

#include <algorithm>
#include <map>

#include <wx/textctrl.h>

#include "window/window_services.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/logic/line_entry.h"
#include "editor/logic/program_line_map.h"
#include "window/logic/text_search.h"
#include "language/lang.h"
#include "language/message_format.h"

namespace tolvan {
namespace {

// The control has handled the caret move by then.
constexpr int kLineSpeechDelayMs = 10;

}  // namespace

// The last step shared by find and go to line. `pos` is a character offset in the control's text,
// taken as it comes from the search or the line map. The line is announced through a delayed post
// rather than by a direct call, so it is read from the caret's new place.
void EditorCommands::put_editor_caret_and_announce(long pos) {
    editor_.SetFocus();
    editor_.SetInsertionPoint(pos);  // also drops any selection
    editor_.ShowPosition(pos);
    forget_selection();
    window_.post_delayed(kLineSpeechDelayMs, [this] { announce_editor_current_line(); });
}

// The line is announced from the completion callback, so the two messages follow one another
// instead of competing.
void EditorCommands::speak_cancelled_then_editor_line() {
    host_->speak_with_done(_("Cancelled"), [this] { announce_editor_current_line(); });
}

void EditorCommands::on_find_text() {
    std::optional<std::string> text;
    {
        // The inner block destroys the dialog before the search moves the focus and the caret.
        SearchTextDialog dialog(window_.window(), search_text_);
        if (dialog.ShowModal() != wxID_OK) {
            speak_cancelled_then_editor_line();
            return;
        }
        text = dialog.get_text();
    }
    // An empty entry leaves the previous search text in place, so F3 still repeats the earlier
    // search.
    if (!text || text->empty()) return;
    // Stored before the search runs, so F3 and Shift+F3 repeat this text even when it was not
    // found.
    search_text_ = *text;
    do_find(true, true);
}

void EditorCommands::on_find_next() {
    if (!search_text_.empty()) do_find(true, false);
}

void EditorCommands::on_find_prev() {
    if (!search_text_.empty()) do_find(false, false);
}

void EditorCommands::do_find(bool forward, bool from_current) {
    // Both sides are lowered the same way, which makes the search ignore case. The index found in
    // the lowered copy becomes a caret position in the real text, so lowering must not change the
    // number of characters.
    const std::wstring text = lower_each_code_point(editor_.GetValue().ToStdWstring());
    const std::wstring needle = lower_each_code_point(wxString::FromUTF8(search_text_).ToStdWstring());
    // A negative position would turn into a huge index in the unsigned cast, so it is raised to 0
    // first.
    const auto caret = static_cast<std::size_t>(std::max<long>(editor_.GetInsertionPoint(), 0));
    const auto at = find_occurrence(text, needle, caret, forward ? FindDirection::forward : FindDirection::backward,
                                    from_current);
    if (!at) {
        window_.speak(format_message(_("text '%s' not found"), std::vector<MessageArg>{search_text_}));
        return;
    }
    put_editor_caret_and_announce(static_cast<long>(*at));
}

void EditorCommands::on_goto_line() {
    const std::map<std::int64_t, long> lines = get_program_line_map(editor_.GetValue().utf8_string());
    if (lines.empty()) {
        window_.speak(_("There are no numbered program lines available."));
        return;
    }
    std::optional<std::string> digits;
    {
        // The map is ordered by number, so its two ends are the lowest and highest program lines:
        // rows 30, 10, 20 offer the range 10 to 30.
        SearchTextDialog dialog(window_.window(), "", "line", lines.begin()->first, lines.rbegin()->first);
        if (dialog.ShowModal() != wxID_OK) {
            speak_cancelled_then_editor_line();
            return;
        }
        digits = dialog.get_text();
    }
    if (!digits || digits->empty()) return;
    const std::optional<std::int64_t> number = parse_line_number(*digits);  // 010 is line 10
    // Digits that do not parse end up at lines.end() too, so they get the same message as a number
    // no row carries.
    const auto found = number ? lines.find(*number) : lines.end();
    if (found == lines.end()) {
        window_.speak(format_message(_("Line %s not found."), std::vector<MessageArg>{*digits}));
        return;
    }
    put_editor_caret_and_announce(found->second);
}

}  // namespace tolvan
