#pragma once
// The adapters through which each controller reaches the rest of the
// window: one factory per controller's host interface, each built over the
// frame (one file each in src/app).
#include <memory>

namespace tolvan {

class MyFrame;
class InputHost;

std::unique_ptr<InputHost> make_input_host(MyFrame& frame);

}  // namespace tolvan
