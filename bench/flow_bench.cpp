// Run-loop steps per second, unpaced, on programs that loop through IF,
// GOTO, GOSUB/RETURN and FOR/NEXT. Items are run-loop steps (one line, or
// one statement of a THEN part); the figures are quoted, never asserted.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/interpreter.h"
#include "language/basic_line.h"

namespace {

using tolvan::TolvanInterpreter;

// Runs `program` unpaced from its first line, over and over; each run takes
// `steps_per_run` steps of the run loop.
void run_program(benchmark::State& state, const std::string& program, std::int64_t steps_per_run) {
    tolvan::InterpreterOptions options;
    options.output_callback = [](const std::string&, const tolvan::OutputOptions&) {};
    TolvanInterpreter interp(std::move(options));
    interp.run_pacing_enabled = false;
    interp.load_program(tolvan::text_to_lines(program));
    std::int64_t steps = 0;
    for (auto _ : state) {
        interp.soft_reset();
        interp.current_line_idx = 0;
        interp.run_execution_loop();
        if (interp.get_termination_reason() != "ended") {
            state.SkipWithError("the program did not end normally");
            return;
        }
        steps += steps_per_run;
    }
    state.SetItemsProcessed(steps);
}

constexpr std::int64_t N = 10000;

// One step per pass: the NEXT restarts its own line after the FOR.
void BM_ForNextOneLine(benchmark::State& state) {
    run_program(state, "10 FOR I=1 TO 10000: NEXT I\n", N);
}

// Three steps per pass: the FOR line (again from after the FOR), the body
// line and the NEXT line.
void BM_ForNextBody(benchmark::State& state) {
    run_program(state, "10 FOR I=1 TO 10000\n20 A=A+I\n30 NEXT I\n", 3 * N);
}

// Two steps per pass: an assignment line and an IF that jumps by number.
void BM_IfGotoLineNumber(benchmark::State& state) {
    run_program(state, "10 I=I+1\n20 IF I<10000 THEN 10\n", 2 * N);
}

// Three steps per pass: an assignment, a false IF and a GOTO line; the last
// pass ends through a THEN part.
void BM_GotoLoop(benchmark::State& state) {
    run_program(state, "10 I=I+1\n20 IF I>=10000 THEN END\n30 GOTO 10\n", 3 * N);
}

// The IF line opens a THEN part of two statements: line step, two THEN
// steps, and the GOTO ends the part.
void BM_IfThenStatements(benchmark::State& state) {
    run_program(state, "10 IF I<10000 THEN I=I+1: GOTO 10\n20 END\n", 3 * N + 1 + 1);
}

// Five steps per pass: the GOSUB line, the RETURN line, the rest of the
// calling line, the NEXT line and the rest of the FOR line.
void BM_GosubReturn(benchmark::State& state) {
    run_program(state, "10 FOR I=1 TO 10000\n20 GOSUB 100\n30 NEXT I\n40 END\n100 RETURN\n", 5 * N + 1);
}

}  // namespace

BENCHMARK(BM_ForNextOneLine);
BENCHMARK(BM_ForNextBody);
BENCHMARK(BM_IfGotoLineNumber);
BENCHMARK(BM_GotoLoop);
BENCHMARK(BM_IfThenStatements);
BENCHMARK(BM_GosubReturn);
BENCHMARK_MAIN();
