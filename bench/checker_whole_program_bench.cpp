// The whole check of large programs, from the editor's text to the sorted
// findings. The figures are quoted, never asserted.
#include <benchmark/benchmark.h>

#include <string>

#include "checker/check_issue.h"

namespace {

// The 5,000-line program the load and save benchmarks use.
std::string plain_program() {
    std::string text;
    for (int n = 1; n <= 5000; ++n)
        text += std::to_string(n * 10) + " PRINT \"LINE " + std::to_string(n) + "\": A = A + " + std::to_string(n) +
                "\n";
    return text;
}

// 2,500 nested loops closed in reverse order: every FOR writes a loop
// variable and a limit of its own, 5,000 distinct spellings in all (many of
// them clash in their first two characters, each clash a finding).
std::string nested_loops_program() {
    std::string text;
    int line = 0;
    for (int k = 1; k <= 2500; ++k)
        text += std::to_string(++line) + " FOR I" + std::to_string(k) + "=1 TO N" + std::to_string(k) + "\n";
    for (int k = 2500; k >= 1; --k) text += std::to_string(++line) + " NEXT I" + std::to_string(k) + "\n";
    return text;
}

// One 64 KB line: IFs nested in their THEN branches, each condition in
// nested parentheses, the innermost branch a deeply parenthesised PRINT.
std::string nested_if_line() {
    std::string text = "10 A=1: IF ";
    const std::string condition = "((((A=1)))) THEN IF ";
    while (text.size() < 60000) text += condition;
    text += "1 THEN PRINT ";
    const std::size_t depth = (65536 - text.size() - 1) / 2;
    text += std::string(depth, '(') + std::string(1, '1') + std::string(depth, ')');
    return text;
}

void check(benchmark::State& state, const std::string& text) {
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto issues = tolvan::check_program_text(text);
        findings = issues.size();
        benchmark::DoNotOptimize(issues.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckPlain5000Lines(benchmark::State& state) { check(state, plain_program()); }
void BM_CheckNestedLoops5000Lines(benchmark::State& state) { check(state, nested_loops_program()); }
void BM_CheckNestedIf64KLine(benchmark::State& state) { check(state, nested_if_line()); }

}  // namespace

BENCHMARK(BM_CheckPlain5000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckNestedLoops5000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckNestedIf64KLine)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
