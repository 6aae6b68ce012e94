/*
 * Draws one 32-bit picture onto another by copying, colour-keying or blending, and fills pictures
 * with a single value. The rectangle operations go through ForRows, which clips once with Clip and
 * then hands each remaining row to a row function. For keyed copies and blends that function picks
 * the AVX2 or the SSE2 loop, and leftover pixels end in the plain loop here. DrawPicture and
 * RuleTransitionStep do their arithmetic pixel by pixel without those loops. Rows lie back to back
 * in one vector, so the width is also the distance between rows.
 */
#include "platform/abitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/abitmap_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void TABitmap::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The cast comes before the multiplication, so the pixel count is worked out in size_t and not
    // in int. The assign rewrites every pixel even when the size stays the same, and row pointers
    // taken earlier must not be used after it.
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

namespace {
// Every frame starts with a fill of the whole back buffer, so this is kept fast.
void FillPixels(uint32_t* p, size_t n, uint32_t value) {
    const uint8_t byte = value & 0xFF;
    // A value whose four bytes are equal, such as 0 or 0x80808080, can be written bytewise by
    // memset; any other value needs whole pixels.
    if (value == 0x01010101u * byte) {
        std::memset(p, byte, n * 4);
        return;
    }
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    // The unaligned store is needed because a rectangle may begin at any column.
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    // Finishes the last one to three pixels, or does the whole run where SSE2 is not compiled in.
    for (; i < n; ++i) p[i] = value;
}
}  // namespace

void TABitmap::Fill(uint32_t value) {
    FillPixels(pixels_.data(), pixels_.size(), value);
}

void TABitmap::FillRect(int x, int y, int w, int h, uint32_t value) {
    // With x = -5 and w = 20 the columns filled are 0 to 14: the part left of the picture is cut
    // off, not shifted in.
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + w, width_), bottom = std::min(y + h, height_);
    // The width is passed on as a size_t, so a negative one would turn into a huge count. An empty
    // height needs no test, since the row loop then runs zero times.
    if (left >= right) return;
    for (int row = top; row < bottom; ++row) FillPixels(Scanline(row) + left, right - left, value);
}

namespace {

using bitmap_rows::kColourMask;
using bitmap_rows::kTransparencyMask;

// The rectangle of an operation after clipping to both pictures.
struct TSpan {
    int dx, dy, sx, sy, w, h;
    // Clipping leaves a zero or negative size when the rectangle misses one of the pictures, so
    // both count as empty.
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Moves both origins together, so each source pixel still lands where the unclipped rectangle
// would have put it. For a source 50 wide drawn at dx = -10 with w = 50, sx becomes 10, w 40 and
// dx 0. The four corrections only ever raise the origins, so a later one cannot make an earlier
// one negative again.
TSpan Clip(const TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h) {
    // Keep the rectangle inside the source first, then inside the destination.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // The origins are no longer negative here, so what remains to the right of and below them in
    // each picture limits the size.
    w = std::min({w, src.Width() - sx, dst.Width() - dx});
    h = std::min({h, src.Height() - sy, dst.Height() - dy});
    return {dx, dy, sx, sy, w, h};
}

// Runs `row(d, s, n)` on every row of the clipped rectangle.
template <class Row>
void ForRows(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h,
             Row row) {
    TSpan s = Clip(dst, dx, dy, src, sx, sy, w, h);
    if (s.Empty()) return;
    for (int y = 0; y < s.h; ++y)
        row(dst.Scanline(s.dy + y) + s.dx, src.Scanline(s.sy + y) + s.sx, s.w);
}

// The weights a and 256 - a add up to 256, so a = 0 returns the target exactly, while a = 255 can
// stay one short of the source: 200 over 0 gives 199. At a = 128, 200 over 100 gives 150.
inline uint32_t BlendPixelConstant(uint32_t s, uint32_t t, int a) {
    return uint32_t{BlendChannel(a, PixelBlue(s), PixelBlue(t))} |
           uint32_t{BlendChannel(a, PixelGreen(s), PixelGreen(t))} << 8 |
           uint32_t{BlendChannel(a, PixelRed(s), PixelRed(t))} << 16 | (t & kTransparencyMask);
}

inline uint32_t BlendPixelWeighted(uint32_t s, uint32_t t, int a) {
    int tr = PixelTransparency(s);
    // Without this return a weight of 0 would still scale the target by 255 / 256, turning a
    // channel of 100 into 99.
    if (tr == 255) return t;
    // For example a = 127 and tr = 55 give 128 * 200 / 256 = 100.
    int w = PixelWeight(a, tr);
    return uint32_t{BlendChannelWeighted(w, PixelBlue(s), PixelBlue(t))} |
           uint32_t{BlendChannelWeighted(w, PixelGreen(s), PixelGreen(t))} << 8 |
           uint32_t{BlendChannelWeighted(w, PixelRed(s), PixelRed(t))} << 16 |
           (t & kTransparencyMask);
}

}  // namespace

namespace bitmap_rows {

// Also finishes the rows of KeyedAvx2, so both must treat the key alike: the top byte is ignored
// in the comparison but copied along with the colour.
void KeyedSse2(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(static_cast<int>(kColourMask));
    const __m128i keyv = _mm_set1_epi32(static_cast<int>(key & kColourMask));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Each lane becomes all ones where the colour equals the key, and this mask then selects
        // the old destination pixel there and the source pixel elsewhere.
        __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(sv, colour), keyv);
        __m128i out = _mm_or_si128(_mm_and_si128(is_key, dv), _mm_andnot_si128(is_key, sv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i)
        if ((s[i] & kColourMask) != (key & kColourMask)) d[i] = s[i];
}

#if defined(__SSE2__)
namespace {
// Constant-opacity blend of two pixels held as eight 16-bit lanes.
inline __m128i Blend16(__m128i s, __m128i t, __m128i a, __m128i inv) {
    // The sum is at most 255 * 256 = 65280, which fits an unsigned 16-bit lane; the shift must be
    // the logical one, because such a value would be negative as a signed number.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(t, inv)), 8);
}
// Four pixels blended at constant opacity; the transparency lane has weight 0 and 256,
// so the destination's byte comes out unchanged.
inline __m128i BlendConstant4(__m128i sv, __m128i dv, __m128i a, __m128i inv) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Blend16(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), a, inv);
    __m128i hi = Blend16(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), a, inv);
    // The low half holds pixels 0 and 1 and the high half 2 and 3, so packing restores their
    // order. No lane exceeds 255, so the saturation changes nothing.
    return _mm_packus_epi16(lo, hi);
}
}  // namespace
#endif

void ConstantSse2(uint32_t* d, const uint32_t* s, int n, int a, bool keyed, uint32_t key) {
    int i = 0;
#if defined(__SSE2__)
    // The arguments run from the highest lane down, so the zeros fall on lanes 7 and 3, the
    // transparency bytes of the two pixels.
    const __m128i av = _mm_set_epi16(0, a, a, a, 0, a, a, a);
    const __m128i inv =
        _mm_set_epi16(256, 256 - a, 256 - a, 256 - a, 256, 256 - a, 256 - a, 256 - a);
    const __m128i colour = _mm_set1_epi32(static_cast<int>(kColourMask));
    const __m128i keyv = _mm_set1_epi32(static_cast<int>(key & kColourMask));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i out = BlendConstant4(sv, dv, av, inv);
        // All four pixels are blended first and the keyed ones put back afterwards, since the
        // lanes cannot branch separately.
        if (keyed) {
            __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(sv, colour), keyv);
            out = _mm_or_si128(_mm_and_si128(is_key, dv), _mm_andnot_si128(is_key, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i)
        if (!keyed || (s[i] & kColourMask) != (key & kColourMask))
            d[i] = BlendPixelConstant(s[i], d[i], a);
}

void PerPixelSse2(uint32_t* d, const uint32_t* s, int n, int a) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    // With a at most 255 this is at most 256, so its product with 255 - t still fits 16 bits.
    const __m128i a1 = _mm_set1_epi16(static_cast<short>(a + 1));
    const __m128i colour16 = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i tmask = _mm_set1_epi32(static_cast<int>(kTransparencyMask));
    // Works on two widened pixels. The shuffle selector 0xFF repeats lane 3 of each half, which is
    // that pixel's transparency.
    auto half = [&](__m128i s16, __m128i d16) {
        // Spread each pixel's transparency over its lanes, weight it, keep colour lanes.
        __m128i t16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i w = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, t16), a1), 8);
        w = _mm_and_si128(w, colour16);
        // The transparency lane gets weight 0 against 255 here, which would lower the
        // destination's byte by one; the mask in the loop below puts the original back.
        __m128i inv = _mm_sub_epi16(c255, w);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, w), _mm_mullo_epi16(d16, inv)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        // The destination keeps its transparency byte, and fully transparent source
        // pixels leave it untouched.
        __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sv, tmask), tmask);
        // Marks the bytes to take from the destination: the top byte of each pixel, and all four
        // where the source is fully see-through, matching the early return in BlendPixelWeighted.
        __m128i keep = _mm_or_si128(clear, tmask);
        out = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i) d[i] = BlendPixelWeighted(s[i], d[i], a);
}

}  // namespace bitmap_rows

namespace {

// The processor is asked for every row, but CpuHasAvx2 keeps its answer in a static, so the
// repeated question costs little.
void RowKeyed(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
    if (bitmap_rows::CpuHasAvx2())
        bitmap_rows::KeyedAvx2(d, s, n, key);
    else
        bitmap_rows::KeyedSse2(d, s, n, key);
}

// The key has no effect when keyed is false.
void RowConstant(uint32_t* d, const uint32_t* s, int n, int a, bool keyed, uint32_t key) {
    if (bitmap_rows::CpuHasAvx2())
        bitmap_rows::ConstantAvx2(d, s, n, a, keyed, key);
    else
        bitmap_rows::ConstantSse2(d, s, n, a, keyed, key);
}

// The alpha must already lie in 0 to 255, as the 16-bit arithmetic of both versions relies on it.
void RowPerPixel(uint32_t* d, const uint32_t* s, int n, int a) {
    if (bitmap_rows::CpuHasAvx2())
        bitmap_rows::PerPixelAvx2(d, s, n, a);
    else
        bitmap_rows::PerPixelSse2(d, s, n, a);
}

}  // namespace

void CopyPixels(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h) {
    ForRows(dst, dx, dy, src, sx, sy, w, h, [](uint32_t* d, const uint32_t* s, int n) {
        // memmove permits the two runs to overlap within a row, as when part of a picture is
        // copied sideways onto itself.
        std::memmove(d, s, static_cast<size_t>(n) * 4);
    });
}

void CopyKeyed(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h,
               uint32_t key) {
    ForRows(dst, dx, dy, src, sx, sy, w, h,
            [key](uint32_t* d, const uint32_t* s, int n) { RowKeyed(d, s, n, key); });
}

void BlendConstant(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h,
                   int alpha) {
    // Beyond this range a weight would be negative or the 16-bit lanes would overflow.
    alpha = std::clamp(alpha, 0, 255);
    ForRows(dst, dx, dy, src, sx, sy, w, h, [alpha](uint32_t* d, const uint32_t* s, int n) {
        RowConstant(d, s, n, alpha, false, 0);
    });
}

void BlendConstantKeyed(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w,
                        int h, int alpha, uint32_t key) {
    alpha = std::clamp(alpha, 0, 255);
    ForRows(dst, dx, dy, src, sx, sy, w, h, [alpha, key](uint32_t* d, const uint32_t* s, int n) {
        RowConstant(d, s, n, alpha, true, key);
    });
}

void BlendPerPixel(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h,
                   int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    ForRows(dst, dx, dy, src, sx, sy, w, h,
            [alpha](uint32_t* d, const uint32_t* s, int n) { RowPerPixel(d, s, n, alpha); });
}

// The weight of the target runs from 1 at t = 0 to 128 at t = 255, so a see-through pixel leaves
// the target exactly as it was, while an opaque one keeps a trace of it: 200 over 100 gives 199.
void DrawPicture(TABitmap& dst, int x, int y, const TABitmap& src) {
    ForRows(
        dst, x, y, src, 0, 0, src.Width(), src.Height(), [](uint32_t* d, const uint32_t* s, int n) {
            for (int i = 0; i < n; ++i) {
                const int t = PixelTransparency(s[i]);
                d[i] = uint32_t{BlendChannelHalfWeight(t, PixelBlue(s[i]), PixelBlue(d[i]))} |
                       uint32_t{BlendChannelHalfWeight(t, PixelGreen(s[i]), PixelGreen(d[i]))}
                           << 8 |
                       uint32_t{BlendChannelHalfWeight(t, PixelRed(s[i]), PixelRed(d[i]))} << 16 |
                       (d[i] & kTransparencyMask);
            }
        });
}

// The result is the input of the next step, so repeated calls close in on the target: at alpha 128
// a channel going from 0 to 200 passes through 100 and then 150.
void CrossFadeStep(TABitmap& picture, const TABitmap& target, int alpha) {
    BlendConstant(picture, 0, 0, target, 0, 0, target.Width(), target.Height(), alpha);
}

void RuleTransitionStep(TABitmap& picture, const TABitmap& target, const TABitmap& rule,
                        int cross_alpha) {
    // The factor 272 is 256 plus the 16 grey levels of the soft edge, so 128 gives a threshold of
    // 136 and 255 gives 270.
    const int threshold = std::clamp(cross_alpha, 0, 255) * 272 / 256;
    const int w = std::min({picture.Width(), target.Width(), rule.Width()});
    const int h = std::min({picture.Height(), target.Height(), rule.Height()});
    for (int y = 0; y < h; ++y) {
        uint32_t* p = picture.Scanline(y);
        const uint32_t* t = target.Scanline(y);
        const uint32_t* r = rule.Scanline(y);
        for (int x = 0; x < w; ++x) {
            // Measures how far the threshold has passed this pixel's grey. With a threshold of
            // 136, a grey of 137 is left alone, 128 gives an even mix and 119 takes the target.
            int over = threshold - RuleGrey(r[x]);
            if (over < 0) continue;
            if (over > 16) {
                // This copies the target's transparency byte as well, whereas the mix below keeps
                // the picture's own.
                p[x] = t[x];
                continue;
            }
            // The two weights add up to 16, so a result never exceeds 255 and cannot spill into
            // the neighbouring channel when shifted.
            auto mix = [over](int target_channel, int current) {
                return static_cast<uint32_t>((over * target_channel + (16 - over) * current) / 16);
            };
            uint32_t c = p[x];
            p[x] = mix(PixelBlue(t[x]), PixelBlue(c)) | mix(PixelGreen(t[x]), PixelGreen(c)) << 8 |
                   mix(PixelRed(t[x]), PixelRed(c)) << 16 | (c & kTransparencyMask);
        }
    }
}
