#pragma once
// The adapters through which each controller of the window reaches the
// other parts: one factory per controller's host interface, implemented
// over the frame in src/app.
#include <memory>

namespace tolvan {

class MyFrame;
class RunsHost;
class ConsoleHost;
class ProgramRuns;
class InteractiveConsole;

std::unique_ptr<RunsHost> make_runs_host(MyFrame& frame);
std::unique_ptr<ConsoleHost> make_console_host(MyFrame& frame);

// The controllers themselves, each with its host over `frame`.
std::unique_ptr<ProgramRuns> make_program_runs(MyFrame& frame);
std::unique_ptr<InteractiveConsole> make_interactive_console(MyFrame& frame);

}  // namespace tolvan
