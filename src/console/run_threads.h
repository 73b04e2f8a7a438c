#pragma once
// The interpreter thread of the latest run, as the window's teardown needs it.
namespace tolvan {

class MyFrame;

// forward: ProgramRuns::join_run_thread (for callers not yet moved to it).
void join_interpreter_thread(MyFrame& frame);

}  // namespace tolvan
