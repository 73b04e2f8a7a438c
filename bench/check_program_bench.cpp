// The whole program check of a generated 5,000-line program (assignments,
// PRINT with functions, IF, FOR/NEXT, GOSUB, READ/DATA): it runs on the GUI
// thread while the user waits, so its time is what the user waits.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "checker/check_issue.h"

namespace {

constexpr int LINES = 5000;

std::string generated_program() {
    static const char* const block[] = {
        "A = I * 2 + B",
        "PRINT LEFT$(S$, 3); ABS(A - 5); INT(RND(1) * 10)",
        "IF A > 10 THEN B = B + 1 ELSE B = B - 1",
        "FOR J = 1 TO 10 STEP 2",
        "C = C + J * SQR(J): S$ = S$ + CHR$(65 + J)",
        "NEXT J",
        "GOSUB %d",
        "DATA 1, 2, \"THREE\"",
        "READ X, Y, Z$",
        "PRINT MID$(S$, 2, 1); LEN(S$); X + Y; Z$",
    };
    const int subroutine = LINES * 10;
    std::string text = "10 B = 0: I = 1: S$ = \"\"\n";
    for (int n = 2; n <= LINES - 2; ++n) {
        std::string statement = block[(n - 2) % std::size(block)];
        if (const auto at = statement.find("%d"); at != std::string::npos)
            statement.replace(at, 2, std::to_string(subroutine));
        text += std::to_string(n * 10) + " " + statement + "\n";
    }
    text += std::to_string((LINES - 1) * 10) + " END\n";
    text += std::to_string(subroutine) + " RETURN\n";
    return text;
}

void BM_CheckProgramText(benchmark::State& state) {
    const std::string program = generated_program();
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto issues = tolvan::check_program_text(program);
        findings = issues.size();
        benchmark::DoNotOptimize(issues.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}

}  // namespace

BENCHMARK(BM_CheckProgramText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
