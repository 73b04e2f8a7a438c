#pragma once
// The process's one pseudo-random generator of doubles in [0, 1). RND, the
// RANDOMIZE statement and the thermometer's jitter all draw from it, from
// any thread.
namespace tolvan {

// The next number, evenly spread over [0, 1).
double random_double();
// Starts a repeatable sequence: the same seed always gives the same numbers.
void seed_random(double seed);
// Re-seeds from an unpredictable source.
void randomize_random();

}  // namespace tolvan
