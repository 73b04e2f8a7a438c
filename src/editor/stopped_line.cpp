// The debugger's view of where a program stopped, and the editor caret on a
// program line: used by the run start and the end-of-run cleanup.
#include <set>

#include "app/my_frame.h"
#include "editor/logic/program_line_map.h"

namespace tolvan {

void MyFrame::prune_breakpoints() { prune_breakpoints(editor->GetValue().utf8_string()); }

void MyFrame::prune_breakpoints(const std::string& editor_text) {
    std::set<std::int64_t> existing;
    for (const auto& entry : get_program_line_map(editor_text)) existing.insert(entry.first);
    interpreter->keep_breakpoints_only(existing);
}

std::optional<std::int64_t> MyFrame::get_stopped_line_number() {
    // Read only while no program runs, so the interpreter's lines stay put.
    if (!interpreter->cont_is_possible) return std::nullopt;
    const std::optional<std::int64_t> idx = interpreter->current_line_idx;
    if (!idx || *idx < 0 || *idx >= static_cast<std::int64_t>(interpreter->program_lines.size())) return std::nullopt;
    return std::next(interpreter->program_lines.begin(), static_cast<long>(*idx))->first;
}

bool MyFrame::move_editor_to_program_line(std::int64_t line_number) {
    const auto map = get_program_line_map(editor->GetValue().utf8_string());
    const auto found = map.find(line_number);
    if (found == map.end()) return false;
    editor->SetInsertionPoint(found->second);
    editor->ShowPosition(found->second);
    return true;
}

}  // namespace tolvan
