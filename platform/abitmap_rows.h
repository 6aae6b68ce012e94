#pragma once
// The row loops behind the drawing operations of abitmap.h, in a plain version
// (SSE2 where the compiler targets it) and an AVX2 version picked at run time on
// processors that have it. Every version gives the same pixels.

#include <cstdint>

namespace bitmap_rows {

constexpr uint32_t kColourMask = 0x00FFFFFF;
constexpr uint32_t kTransparencyMask = 0xFF000000;

void KeyedSse2(uint32_t* d, const uint32_t* s, int n, uint32_t key);
void ConstantSse2(uint32_t* d, const uint32_t* s, int n, int alpha, bool keyed, uint32_t key);
void PerPixelSse2(uint32_t* d, const uint32_t* s, int n, int alpha);

void KeyedAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t key);
void ConstantAvx2(uint32_t* d, const uint32_t* s, int n, int alpha, bool keyed, uint32_t key);
void PerPixelAvx2(uint32_t* d, const uint32_t* s, int n, int alpha);

bool CpuHasAvx2();

}  // namespace bitmap_rows
