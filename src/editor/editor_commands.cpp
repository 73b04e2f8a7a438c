// The editor's commands on the window's program editor, and the selection
// they remember between keys.
#include "editor/editor_commands.h"

#include <wx/textctrl.h>

#include "window/window_services.h"

namespace tolvan {

EditorCommands::EditorCommands(WindowServices& window, std::unique_ptr<EditorHost> host, wxTextCtrl& editor)
    : window_(window), host_(std::move(host)), editor_(editor) {}

EditorCommands::~EditorCommands() { *alive_ = false; }

void EditorCommands::remember_selection(long from, long to) {
    last_selection_from_ = from;
    last_selection_to_ = to;
}

void EditorCommands::forget_selection() {
    last_selection_from_ = last_selection_to_ = -1;
    editor_at_left_boundary_ = false;
}

}  // namespace tolvan
