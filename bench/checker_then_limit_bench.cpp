// The check of one line of IFs nested in their THEN (or ELSE) branches as
// deep as the run allows, and just past it. The figures are quoted, never
// asserted.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "checker/check_issue.h"

namespace {

std::string nested_line(std::size_t depth, const char* step) {
    std::string text = "10 X=1:";
    for (std::size_t i = 0; i < depth; ++i) text += step;
    return text + " GOTO 900\n900 END\n";
}

void BM_CheckNestedThen(benchmark::State& state) {
    const std::string text = nested_line(static_cast<std::size_t>(state.range(0)), " IF X THEN");
    for (auto _ : state) benchmark::DoNotOptimize(tolvan::check_program_text(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_CheckNestedElse(benchmark::State& state) {
    const std::string text = nested_line(static_cast<std::size_t>(state.range(0)), " IF X THEN 900 ELSE");
    for (auto _ : state) benchmark::DoNotOptimize(tolvan::check_program_text(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(BM_CheckNestedThen)->Arg(100)->Arg(10'000)->Arg(10'002)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckNestedElse)->Arg(10'000)->Arg(10'002)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
