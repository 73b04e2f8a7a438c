// One POKE into a program image that a program has prepared to make the
// read-back walk as long as it can: 5,000 pairs of records, each pair a
// record that reaches far ahead and one that leads back to the next pair.
// Prints the time of that POKE and the process's peak memory; the figures
// are quoted, never asserted.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/interpreter.h"
#include "language/basic_line.h"
#include "language/memory_map.h"

namespace {

constexpr int PAIRS = 5000;
constexpr std::int64_t NEAR_BASE = 257;   // the pairs' first records, 6 bytes apart
constexpr std::int64_t FAR_BASE = 33000;  // their second records, 5 bytes apart

// The address `step` bytes on whose low byte is not 0 (so no address
// stored in a record is a zero byte).
std::int64_t next_address(std::int64_t address, std::int64_t step) {
    do address += step;
    while ((address & 0xFF) == 0);
    return address;
}

void poke16(tolvan::MemoryMap& memory, std::int64_t address, std::int64_t value) {
    memory.poke(address, value & 0xFF);
    memory.poke(address + 1, (value >> 8) & 0xFF);
}

long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main() {
    tolvan::MemoryMap memory("/nonexistent/ram.dat");
    tolvan::InterpreterOptions options;
    options.output_callback = [](const std::string&, const tolvan::OutputOptions&) {};
    options.memory_map = &memory;
    tolvan::TolvanInterpreter interp(std::move(options));
    interp.load_program(tolvan::text_to_lines("10 PRINT 1"));

    // No zero byte where a record could end early (line numbers included).
    for (std::int64_t a = NEAR_BASE; a < tolvan::MemoryMap::MEMORY_SIZE; ++a) memory.poke(a, 0x41);
    std::int64_t near = NEAR_BASE;
    std::int64_t far = FAR_BASE;
    for (int i = 0; i < PAIRS; ++i) {
        const std::int64_t next_near = next_address(near, 6);
        poke16(memory, near, far);
        poke16(memory, near + 2, 0x4141);
        poke16(memory, far, i + 1 < PAIRS ? next_near : 0);
        poke16(memory, far + 2, 0x4242);
        near = next_near;
        far = next_address(far, 5);
    }
    const std::int64_t first = memory.peek(NEAR_BASE);

    const long before_kib = peak_kib();
    const auto start = std::chrono::steady_clock::now();
    interp.run_command("POKE " + std::to_string(NEAR_BASE) + "," + std::to_string(first));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("crafted image, %d record pairs: one POKE took %.3f ms; peak memory %ld KiB (%ld KiB before)\n",
                PAIRS, took.count() * 1000.0, peak_kib(), before_kib);
    std::printf("program lines after the POKE: %zu\n", interp.program_lines.size());
    return 0;
}
