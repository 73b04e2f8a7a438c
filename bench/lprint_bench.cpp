// What one LPRINT line costs the running program: the append under the lock
// alone, and a program loop with and without an LPRINT statement (the
// difference is the statement). The figures are quoted, never asserted.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>

#include "console/logic/lprint_layout.h"
#include "engine/interpreter.h"
#include "language/basic_line.h"

namespace {

using tolvan::TolvanInterpreter;

// The window's side of LPRINT: a string addition under its lock. The pending
// text is taken now and then, as flushes do.
struct Buffer {
    std::mutex lock;
    std::string text;
    std::int64_t appends = 0;
    void append(const std::string& piece, bool add_newline) {
        std::lock_guard guard(lock);
        tolvan::append_lprint_text(text, piece, add_newline);
        if (++appends % 1024 == 0) benchmark::DoNotOptimize(tolvan::take_printable_lprint_text(text));
    }
};

void BM_AppendLine(benchmark::State& state) {
    Buffer buffer;
    const std::string line = "PAYROLL  1234  JOHN SMITH        2500.00";
    for (auto _ : state) buffer.append(line, true);
    state.SetItemsProcessed(state.iterations());
}

// Runs a 10000-pass loop unpaced, with LPRINT going into the buffer.
void run_loop(benchmark::State& state, const std::string& program) {
    Buffer buffer;
    tolvan::InterpreterOptions options;
    options.output_callback = [](const std::string&, const tolvan::OutputOptions&) {};
    options.lprint_callback = [&buffer](const std::string& text, bool add_newline) { buffer.append(text, add_newline); };
    TolvanInterpreter interp(std::move(options));
    interp.run_pacing_enabled = false;
    interp.load_program(tolvan::text_to_lines(program));
    for (auto _ : state) {
        interp.soft_reset();
        interp.current_line_idx = 0;
        interp.run_execution_loop();
        if (interp.get_termination_reason() != "ended") {
            state.SkipWithError("the program did not end normally");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_LoopWithLprint(benchmark::State& state) {
    run_loop(state, "10 FOR I=1 TO 10000\n20 LPRINT \"LINE\"; I\n30 NEXT I\n");
}

void BM_LoopWithAssignment(benchmark::State& state) {
    run_loop(state, "10 FOR I=1 TO 10000\n20 A$=\"LINE\"\n30 NEXT I\n");
}

}  // namespace

BENCHMARK(BM_AppendLine);
BENCHMARK(BM_LoopWithLprint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopWithAssignment)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
