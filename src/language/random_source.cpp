/*
 * Keeps one 64-bit Mersenne Twister for the process, created with an unpredictable seed on first
 * use. Drawing and both kinds of seeding take the same mutex, so a new seed never lands in the
 * middle of a draw.
 */
#include "language/random_source.h"

#include <bit>
#include <cstdint>
#include <mutex>
#include <random>

namespace tolvan {
namespace {

struct SharedGenerator {
    std::mutex mutex;
    std::mt19937_64 engine;
    SharedGenerator() { reseed_unpredictably(); }
    // Takes no lock itself: randomize_random already holds the mutex, and construction happens
    // once, before any caller has the generator.
    void reseed_unpredictably() {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device()};
        engine.seed(seq);
    }
};

SharedGenerator& generator() {
    static SharedGenerator shared;
    return shared;
}

}  // namespace

double random_double() {
    auto& g = generator();
    std::uint64_t bits;
    {
        std::lock_guard lock(g.mutex);
        bits = g.engine();
    }
    // 53 random bits: every value is a multiple of 2^-53 below 1.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

void seed_random(double seed) {
    auto& g = generator();
    // -0.0 equals 0.0 but has other bits; mapping both to 0.0 gives them the same sequence.
    std::uint64_t bits = std::bit_cast<std::uint64_t>(seed == 0.0 ? 0.0 : seed);
    std::seed_seq seq{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
    std::lock_guard lock(g.mutex);
    g.engine.seed(seq);
}

void randomize_random() {
    auto& g = generator();
    std::lock_guard lock(g.mutex);
    g.reseed_unpredictably();
}

}  // namespace tolvan
