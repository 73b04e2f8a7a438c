#pragma once
// The adapters through which each controller reaches the rest of the
// window: one file each in src/app, forwarding to the frame or to another
// controller.
#include <memory>

namespace tolvan {

class MyFrame;
class OutputAreaHost;
class VirtualScreenHost;

std::unique_ptr<OutputAreaHost> make_output_area_host(MyFrame& frame);
std::unique_ptr<VirtualScreenHost> make_virtual_screen_host(MyFrame& frame);

}  // namespace tolvan
