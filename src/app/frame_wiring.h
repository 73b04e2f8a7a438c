#pragma once
// The window's side of each controller's host interface: adapters over the
// frame, one file each in src/app, made here for the frame's constructor.
#include <memory>

namespace tolvan {

class MyFrame;
class EditorHost;
class DebuggerHost;

std::unique_ptr<EditorHost> make_editor_host(MyFrame& frame);
std::unique_ptr<DebuggerHost> make_debugger_host(MyFrame& frame);

class SettingsHost;
std::unique_ptr<SettingsHost> make_settings_host(MyFrame& frame);
class StartBoxesHost;
std::unique_ptr<StartBoxesHost> make_start_boxes_host(MyFrame& frame);
class CloseHost;
std::unique_ptr<CloseHost> make_close_host(MyFrame& frame);

}  // namespace tolvan
