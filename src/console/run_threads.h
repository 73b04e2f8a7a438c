#pragma once
// The interpreter thread of the latest run, as the window's teardown needs it.
namespace tolvan {

class MyFrame;

// Joins the thread of the latest run, continuation or run from the current
// position; a loop still running is stopped first and its waits released.
void join_interpreter_thread(MyFrame& frame);

}  // namespace tolvan
