#pragma once
// The adapters through which each controller reaches the rest of the
// window: one factory per host interface, each defined in its own
// <subsystem>_wiring.cpp over the frame.
#include <memory>

namespace tolvan {

class MyFrame;

class SettingsHost;
std::unique_ptr<SettingsHost> make_settings_host(MyFrame& frame);
class StartBoxesHost;
std::unique_ptr<StartBoxesHost> make_start_boxes_host(MyFrame& frame);
class CloseHost;
std::unique_ptr<CloseHost> make_close_host(MyFrame& frame);

}  // namespace tolvan
