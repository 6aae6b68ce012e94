#pragma once
// The program's one pseudo-random generator: a 32-bit linear congruential seed,
// 0 at start-up. The order in which the game draws numbers is part of its
// behaviour, so everything random goes through these functions.

#include <cstdint>

// Advances the seed (seed × 134775813 + 1) and returns (seed × n) >> 32, a number
// in 0 … n − 1. n ≤ 0 gives 0 (the seed still advances).
int32_t Random(int32_t n);
// Advances the seed the same way and returns seed × 2^-32, in [0, 1).
double RandomReal();
uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);

// A generator of the same kind with a seed of its own, for values that must not move
// the game's draws: the per-frame script value, the jitter of drawn text.
class TRandomGenerator {
  public:
    explicit TRandomGenerator(uint32_t seed = 0) : seed_(seed) {}
    // A number in 0 … n − 1; 0 for n ≤ 0 (the seed still advances).
    int32_t Next(int32_t n);
    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }

  private:
    uint32_t seed_;
};

// A seed from the high-resolution clock.
uint32_t ClockSeed();
