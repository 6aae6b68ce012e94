#include "media/random.h"

#include <chrono>

namespace {
uint32_t g_seed = 0;

uint32_t Advance() {
    g_seed = g_seed * 134775813u + 1u;
    return g_seed;
}
}  // namespace

int32_t Random(int32_t n) {
    const uint32_t seed = Advance();
    if (n <= 0) return 0;
    return static_cast<int32_t>((uint64_t{seed} * static_cast<uint32_t>(n)) >> 32);
}

double RandomReal() {
    return Advance() * (1.0 / 4294967296.0);
}

void Reseed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    g_seed = static_cast<uint32_t>(ticks);
}

uint32_t RandomSeed() {
    return g_seed;
}

void SetRandomSeed(uint32_t seed) {
    g_seed = seed;
}
