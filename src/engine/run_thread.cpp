/*
 * Runs a program or continues it, turning anything thrown into a RunOutcome, either on the calling
 * thread or on a new one that then hands the outcome to a callback.
 */
#include "engine/run_thread.h"

#include <exception>

#include "language/exception_text.h"
#include "language/lang.h"

namespace tolvan {

RunOutcome run_on_this_thread(TolvanInterpreter& interp, RunEntry entry) {
    RunOutcome outcome;
    try {
        outcome.started = entry == RunEntry::Continue ? interp.resume_execution() : interp.run_execution_loop();
    } catch (const std::exception& e) {
        // A call that threw never reached the assignment above, so the flag is set here.
        outcome.started = true;
        outcome.error = exception_text(e);
    } catch (...) {
        outcome.started = true;
        outcome.error = _("Unknown error.");
    }
    return outcome;
}

std::thread start_run_thread(TolvanInterpreter& interp, RunEntry entry,
                             std::function<void(const RunOutcome&)> on_finish) {
    // The interpreter is captured by reference and must outlive the thread.
    return std::thread([&interp, entry, on_finish = std::move(on_finish)] {
        const RunOutcome outcome = run_on_this_thread(interp, entry);
        if (!on_finish) return;
        try {
            on_finish(outcome);
        } catch (...) {
            // Nothing may leave a thread entry.
        }
    });
}

}  // namespace tolvan
