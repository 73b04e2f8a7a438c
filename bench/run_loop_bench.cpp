// The cost of one step of the run loop without its pacing, on typical
// lines: an assignment with arithmetic, a DEF FN call, a PRINT into an
// output callback that does nothing, and whole runs mixing them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/interpreter.h"
#include "language/basic_line.h"

namespace {

using tolvan::TolvanInterpreter;

std::unique_ptr<TolvanInterpreter> make_interpreter() {
    tolvan::InterpreterOptions options;
    options.output_callback = [](const std::string&, const tolvan::OutputOptions&) {};
    auto interp = std::make_unique<TolvanInterpreter>(std::move(options));
    interp->run_pacing_enabled = false;
    return interp;
}

void run_line(benchmark::State& state, const char* setup, const char* line_text) {
    auto interp = make_interpreter();
    const std::vector<std::int64_t> sorted;
    for (const auto& line : tolvan::text_to_lines(setup)) interp->execute_single_line_commands(line, sorted);
    const tolvan::TolvanBasicLine line = tolvan::text_to_lines(line_text).front();
    for (auto _ : state) benchmark::DoNotOptimize(interp->execute_single_line_commands(line, sorted));
    state.SetItemsProcessed(state.iterations());
}

void BM_AssignmentLine(benchmark::State& state) { run_line(state, "A=1", "B=A*2+3/4-A"); }
void BM_DefFnCallLine(benchmark::State& state) { run_line(state, "DEF FNA(X)=X*2+1\nA=3", "B=FNA(A)+1"); }
void BM_PrintLine(benchmark::State& state) { run_line(state, "A=42", "PRINT \"A=\";A"); }

// Whole unpaced runs of a program of 1,000 lines of the three kinds.
void BM_UnpacedRun(benchmark::State& state) {
    auto interp = make_interpreter();
    std::string program = "1 DEF FNA(X)=X*2+1\n";
    for (int i = 2; i <= 1000; ++i) {
        const char* statement = i % 3 == 0 ? "B=A*2+3/4-A" : i % 3 == 1 ? "C=FNA(A)+1" : "PRINT \"A=\";A";
        program += std::to_string(i) + " " + statement + "\n";
    }
    const auto lines = tolvan::text_to_lines(program);
    interp->load_program(lines);
    std::int64_t steps = 0;
    for (auto _ : state) {
        interp->current_line_idx = 0;
        interp->run_execution_loop();
        steps += static_cast<std::int64_t>(lines.size());
    }
    state.SetItemsProcessed(steps);
}

}  // namespace

BENCHMARK(BM_AssignmentLine);
BENCHMARK(BM_DefFnCallLine);
BENCHMARK(BM_PrintLine);
BENCHMARK(BM_UnpacedRun);
BENCHMARK_MAIN();
