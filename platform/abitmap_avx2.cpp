// AVX2 versions of the row loops: eight pixels a step, the same arithmetic as the
// plain versions (which also finish the last few pixels of each row).

#include <immintrin.h>

#include "platform/abitmap_rows.h"

namespace bitmap_rows {

#define TARVEX_AVX2 __attribute__((target("avx2")))

bool CpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

TARVEX_AVX2 void KeyedAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
    int i = 0;
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(kColourMask));
    const __m256i keyv = _mm256_set1_epi32(static_cast<int>(key & kColourMask));
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i is_key = _mm256_cmpeq_epi32(_mm256_and_si256(sv, colour), keyv);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(sv, dv, is_key));
    }
    if (i < n) KeyedSse2(d + i, s + i, n - i, key);
}

namespace {
// (w × s + (k − w) × t) >> 8 on 16-bit lanes, written as (w × (s − t) + k × t) >> 8 so
// that one multiplication does; `kt` is k × t. Every true value lies in 0 … 65535, so
// the lanes' wrap-around arithmetic gives it exactly.
TARVEX_AVX2 inline __m256i Mix16(__m256i s, __m256i t, __m256i w, __m256i kt) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, t), w), kt),
                             8);
}
}  // namespace

TARVEX_AVX2 void ConstantAvx2(uint32_t* d, const uint32_t* s, int n, int a, bool keyed,
                              uint32_t key) {
    int i = 0;
    // The transparency lane has weight 0: the target's byte comes out unchanged.
    const __m256i av = _mm256_set_epi16(0, a, a, a, 0, a, a, a, 0, a, a, a, 0, a, a, a);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(kColourMask));
    const __m256i keyv = _mm256_set1_epi32(static_cast<int>(key & kColourMask));
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i dlo = _mm256_unpacklo_epi8(dv, zero), dhi = _mm256_unpackhi_epi8(dv, zero);
        __m256i lo = Mix16(_mm256_unpacklo_epi8(sv, zero), dlo, av, _mm256_slli_epi16(dlo, 8));
        __m256i hi = Mix16(_mm256_unpackhi_epi8(sv, zero), dhi, av, _mm256_slli_epi16(dhi, 8));
        __m256i out = _mm256_packus_epi16(lo, hi);
        if (keyed) {
            __m256i is_key = _mm256_cmpeq_epi32(_mm256_and_si256(sv, colour), keyv);
            out = _mm256_blendv_epi8(out, dv, is_key);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    if (i < n) ConstantSse2(d + i, s + i, n - i, a, keyed, key);
}

TARVEX_AVX2 void PerPixelAvx2(uint32_t* d, const uint32_t* s, int n, int a) {
    int i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi32(255);
    const __m256i a1 = _mm256_set1_epi32(a + 1);
    const __m256i tmask = _mm256_set1_epi32(static_cast<int>(kTransparencyMask));
    // From one weight per 32-bit pixel to 16-bit lanes w, w, w, 0 for the pixels that
    // the low and the high unpack hold.
    const __m256i spread_lo =
        _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1, 0, -1, 0, -1, 0,
                         -1, -1, -1, 4, -1, 4, -1, 4, -1, -1, -1);
    const __m256i spread_hi =
        _mm256_setr_epi8(8, -1, 8, -1, 8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1, 8, -1, 8, -1,
                         8, -1, -1, -1, 12, -1, 12, -1, 12, -1, -1, -1);
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(sv, tmask), tmask);
        if (_mm256_testc_si256(clear, _mm256_set1_epi32(-1))) continue;  // all see-through
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        // W = (A + 1)(255 − t) / 256, which is 255 − t at full opacity.
        __m256i w = _mm256_sub_epi32(c255, _mm256_srli_epi32(sv, 24));
        if (a != 255) w = _mm256_srli_epi32(_mm256_mullo_epi16(w, a1), 8);
        __m256i dlo = _mm256_unpacklo_epi8(dv, zero), dhi = _mm256_unpackhi_epi8(dv, zero);
        __m256i lo = Mix16(_mm256_unpacklo_epi8(sv, zero), dlo, _mm256_shuffle_epi8(w, spread_lo),
                           _mm256_sub_epi16(_mm256_slli_epi16(dlo, 8), dlo));
        __m256i hi = Mix16(_mm256_unpackhi_epi8(sv, zero), dhi, _mm256_shuffle_epi8(w, spread_hi),
                           _mm256_sub_epi16(_mm256_slli_epi16(dhi, 8), dhi));
        __m256i out = _mm256_packus_epi16(lo, hi);
        // The target keeps its transparency byte, and see-through pixels stay as they were.
        out = _mm256_blendv_epi8(out, dv, _mm256_or_si256(clear, tmask));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    if (i < n) PerPixelSse2(d + i, s + i, n - i, a);
}

}  // namespace bitmap_rows
