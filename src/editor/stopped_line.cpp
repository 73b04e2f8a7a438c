// The debugger's view of where a program stopped, and the editor caret on a
// program line: used by the run start and the end-of-run cleanup.
#include "editor/debugger.h"

#include <iterator>
#include <set>

#include <wx/textctrl.h>

#include "engine/interpreter.h"
#include "editor/logic/program_line_map.h"

namespace tolvan {

void Debugger::prune_breakpoints() { prune_breakpoints(editor_.GetValue().utf8_string()); }

void Debugger::prune_breakpoints(const std::string& editor_text) {
    std::set<std::int64_t> existing;
    for (const auto& entry : get_program_line_map(editor_text)) existing.insert(entry.first);
    host_->interpreter().keep_breakpoints_only(existing);
}

std::optional<std::int64_t> Debugger::get_stopped_line_number() {
    // Read only while no program runs, so the interpreter's lines stay put.
    const TolvanInterpreter& interpreter = host_->interpreter();
    if (!interpreter.cont_is_possible) return std::nullopt;
    const std::optional<std::int64_t> idx = interpreter.current_line_idx;
    if (!idx || *idx < 0 || *idx >= static_cast<std::int64_t>(interpreter.program_lines.size())) return std::nullopt;
    return std::next(interpreter.program_lines.begin(), static_cast<long>(*idx))->first;
}

bool Debugger::move_editor_to_program_line(std::int64_t line_number) {
    const auto map = get_program_line_map(editor_.GetValue().utf8_string());
    const auto found = map.find(line_number);
    if (found == map.end()) return false;
    editor_.SetInsertionPoint(found->second);
    editor_.ShowPosition(found->second);
    return true;
}

}  // namespace tolvan
