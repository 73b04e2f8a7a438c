#pragma once
// The window's side of each controller's host interface: adapters over the
// frame, one file each in src/app, made here for the frame's constructor.
#include <memory>

namespace tolvan {

class MyFrame;
class EditorHost;
class DebuggerHost;
class OutputAreaHost;
class VirtualScreenHost;

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame);
std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame);
std::unique_ptr<OutputAreaHost> make_output_area_host(MyFrame& frame);
std::unique_ptr<VirtualScreenHost> make_virtual_screen_host(MyFrame& frame);

}  // namespace tolvan
