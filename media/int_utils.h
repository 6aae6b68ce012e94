#pragma once
// Small integer helpers used by the game logic (the random shuffles swap with them).

#include <cstdint>

constexpr int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}
constexpr int32_t Min(int32_t a, int32_t b) {
    return a < b ? a : b;
}
// A 64-bit sum or product held to the int32 range, as the game's counters keep it.
constexpr int32_t ClampToInt32(int64_t value) {
    return value < INT32_MIN   ? INT32_MIN
           : value > INT32_MAX ? INT32_MAX
                               : static_cast<int32_t>(value);
}
constexpr void Swap(int32_t& a, int32_t& b) {
    const int32_t t = a;
    a = b;
    b = t;
}
