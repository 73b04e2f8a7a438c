/*
 * Puts the engine's own loader and run loop into the two hooks of a TestHost, and turns a
 * Recording into plain text that a test can compare. A run's error leaves the hook as an
 * exception, because TestHost::run collects errors that way.
 */
#include "engine/support/program_runner.h"

#include "engine/run_thread.h"
#include "language/basic_line.h"

namespace tolvan::test {

void use_run_loop(TestHost& host, bool paced) {
    host.interp().run_pacing_enabled = paced;
    host.load = [](TolvanInterpreter& interp, const std::string& text) { interp.load_program(text_to_lines(text)); };
    host.run_entry = [](TolvanInterpreter& interp) {
        const RunOutcome outcome = run_on_this_thread(interp, RunEntry::Run);
        if (outcome.error) throw std::runtime_error(*outcome.error);
    };
}

bool execute_typed(TolvanInterpreter& interp, std::string_view text) {
    std::vector<TolvanBasicLine> lines = text_to_lines(text);
    // Only the first line of the text is executed below; a text that gives no line returns false
    // before the interpreter is touched.
    if (lines.empty()) return false;
    std::vector<std::int64_t> sorted;
    for (const auto& entry : interp.program_lines) sorted.push_back(entry.first);
    TolvanInterpreter::ExecutionScope scope(interp);
    return interp.execute_single_line_commands(lines.front(), sorted);
}

std::string screen_text(const Recording& recording) {
    std::string out;
    for (const OutputRecord& r : recording.outputs) {
        out += r.text;
        if (r.options.add_newline) out.push_back('\n');
    }
    return out;
}

std::vector<std::string> output_texts(const Recording& recording) {
    std::vector<std::string> out;
    for (const OutputRecord& r : recording.outputs) out.push_back(r.text);
    return out;
}

}  // namespace tolvan::test
