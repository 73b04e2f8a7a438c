#pragma once
// The window's side of each controller's host interface: adapters over the
// frame, one file each in src/app, made here for the frame's constructor.
#include <memory>
#include <vector>

#include "app/logic/menu_table.h"

namespace tolvan {

class MyFrame;
class DebuggerHost;
class EditorHost;
class ProgramFilesHost;
class MenuHost;

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame);
std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame);
std::unique_ptr<ProgramFilesHost> make_program_files_host(MyFrame& frame);
// The menu: its host, and the table whose handlers and rules call the
// window's subsystems.
std::unique_ptr<MenuHost> make_menu_host(MyFrame& frame);
std::vector<MenuRow> menu_table(MyFrame& frame);

}  // namespace tolvan
