// One line of N nested IFs run to its innermost PRINT: time and memory grow
// in proportion to N (each THEN part views its IF's copy of the line).
// Peak memory is best read with /usr/bin/time -v on a single size, e.g.
// --benchmark_filter=BM_NestedIfLine/4000.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/interpreter.h"
#include "language/basic_line.h"

namespace {

void BM_NestedIfLine(benchmark::State& state) {
    std::string line = "10 ";
    for (std::int64_t i = 0; i < state.range(0); ++i) line += "IF 1 THEN ";
    line += "PRINT 7\n";
    const auto lines = tolvan::text_to_lines(line);
    tolvan::InterpreterOptions options;
    options.output_callback = [](const std::string&, const tolvan::OutputOptions&) {};
    tolvan::TolvanInterpreter interp(std::move(options));
    interp.run_pacing_enabled = false;
    interp.load_program(lines);
    for (auto _ : state) {
        interp.current_line_idx = 0;
        interp.run_execution_loop();
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_NestedIfLine)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();
BENCHMARK_MAIN();
