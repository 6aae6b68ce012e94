#pragma once
// Small integer helpers used by the game logic (the random shuffles swap with them).

#include <cstdint>

constexpr int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}
constexpr int32_t Min(int32_t a, int32_t b) {
    return a < b ? a : b;
}
constexpr void Swap(int32_t& a, int32_t& b) {
    const int32_t t = a;
    a = b;
    b = t;
}
