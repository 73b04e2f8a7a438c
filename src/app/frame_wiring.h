#pragma once
// The window's side of each controller's host interface: adapters over the
// frame, one file each in src/app, made here for the frame's constructor.
#include <memory>

namespace tolvan {

class MyFrame;
class DebuggerHost;
class EditorHost;
class ProgramFilesHost;

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame);
std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame);
std::unique_ptr<ProgramFilesHost> make_program_files_host(MyFrame& frame);

}  // namespace tolvan
