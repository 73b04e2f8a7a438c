#pragma once
// The window's side of each controller's host interface: adapters over the
// frame, one file each in src/app, made here for the frame's constructor.
#include <memory>

namespace tolvan {

class MyFrame;
class EditorHost;
class DebuggerHost;
class InputHost;

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame);
std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame);
std::unique_ptr<InputHost> make_input_host(MyFrame& frame);

}  // namespace tolvan
