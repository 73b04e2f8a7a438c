#pragma once
// The adapters through which each controller reaches the rest of the
// window: one factory per host interface, each built over the frame.
#include <memory>

namespace tolvan {

class MyFrame;
class ProgramFilesHost;

std::unique_ptr<ProgramFilesHost> make_program_files_host(MyFrame& frame);

}  // namespace tolvan
