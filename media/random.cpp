/*
 * Each draw steps a seed first and then scales the new value; the free functions share g_seed,
 * while a TRandomGenerator steps its own.
 */
#include "media/random.h"

#include <chrono>

namespace {
uint32_t g_seed = 0;

uint32_t Step(uint32_t& seed) {
    seed = seed * 134775813u + 1u;
    return seed;
}

int32_t Scale(uint32_t seed, int32_t n) {
    if (n <= 0) return 0;
    // The 64-bit product cannot overflow: seed 0x80000000 with n = 6 gives 3.
    return static_cast<int32_t>((uint64_t{seed} * static_cast<uint32_t>(n)) >> 32);
}
}  // namespace

int32_t Random(int32_t n) {
    return Scale(Step(g_seed), n);
}

double RandomReal() {
    return Step(g_seed) * (1.0 / 4294967296.0);
}

int32_t TRandomGenerator::Next(int32_t n) {
    return Scale(Step(seed_), n);
}

uint32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks);
}

uint32_t RandomSeed() {
    return g_seed;
}

void SetRandomSeed(uint32_t seed) {
    g_seed = seed;
}
