#pragma once
// The thread entry of program runs: the window and the test host start
// runs and continuations through it. Nothing a run throws ends the process.
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/interpreter.h"

namespace tolvan {

enum class RunEntry {
    Run,       // run_execution_loop(): from current_line_idx
    Continue,  // resume_execution(): CONT
};

// How a run thread ended: whether the run started (false when the start
// check refused it, so that a caller that announced a run takes it back),
// and the text of an error that left the loop, if one did.
struct RunOutcome {
    bool started = false;
    std::optional<std::string> error;
};

// Runs the entry on the calling thread and catches everything.
RunOutcome run_on_this_thread(TolvanInterpreter& interp, RunEntry entry);

// Starts the entry on a new thread; `on_finish`, when given, is called on
// that thread with the outcome (its own errors are swallowed too).
std::thread start_run_thread(TolvanInterpreter& interp, RunEntry entry,
                             std::function<void(const RunOutcome&)> on_finish = {});

}  // namespace tolvan
