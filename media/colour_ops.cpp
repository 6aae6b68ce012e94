/*
 * Rewrites pixels in place. InvertRect works on a clipped rectangle row by row, while the other
 * operations pass a per-pixel function to ForEachPixel; brightness and tint first build 256-entry
 * tables, so each pixel costs only lookups. Each result takes its top byte from the old pixel.
 */
#include "media/colour_ops.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kTransparencyBits = 0xFF000000u;

template <typename F>
void ForEachPixel(TABitmap& picture, F f) {
    uint32_t* p = picture.Data();
    // Treats the picture as one run of width × height pixels, which relies on rows lying back to
    // back from Data().
    const size_t n = static_cast<size_t>(picture.Width()) * picture.Height();
    for (size_t i = 0; i < n; ++i) p[i] = f(p[i]);
}

// Entry i for i < 128: (i × c) div 128; entry 128 + i: (i × 255 + (127 − i) × c) div 128.
std::array<uint8_t, 256> TintTable(int c) {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 128; ++i) {
        table[i] = static_cast<uint8_t>(i * c / 128);
        table[128 + i] = static_cast<uint8_t>((i * 255 + (127 - i) * c) / 128);
    }
    return table;
}

}  // namespace

void InvertRect(int x, int y, int width, int height, TABitmap& picture) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Added in 64 bits so that a large x plus width cannot overflow. With x = -5 and width 10,
    // columns 0 to 4 remain; a rectangle wholly outside leaves an empty loop.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + width, picture.Width()));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + height, picture.Height()));
    for (int row = y0; row < y1; ++row) {
        uint32_t* p = picture.Scanline(row);
        for (int col = x0; col < x1; ++col) p[col] ^= 0x00FFFFFFu;
    }
}

void ShiftBrightness(TABitmap& picture, int delta) {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(std::clamp(v + delta, 0, 255));
    ForEachPixel(picture, [&](uint32_t p) {
        return (p & kTransparencyBits) |
               MakePixel(table[PixelRed(p)], table[PixelGreen(p)], table[PixelBlue(p)]);
    });
}

void Greyscale(TABitmap& picture) {
    ForEachPixel(picture, [](uint32_t p) {
        const auto grey = static_cast<uint8_t>((PixelBlue(p) + PixelGreen(p) + PixelRed(p)) / 3);
        return (p & kTransparencyBits) | MakePixel(grey, grey, grey);
    });
}

void Tint(TABitmap& picture, uint8_t r, uint8_t g, uint8_t b) {
    const std::array<uint8_t, 256> tr = TintTable(r), tg = TintTable(g), tb = TintTable(b);
    ForEachPixel(picture, [&](uint32_t p) {
        // The weights add up to 256, so white gives exactly 255 and the index stays inside the
        // tables.
        const int l = (77 * PixelRed(p) + 150 * PixelGreen(p) + 29 * PixelBlue(p)) / 256;
        return (p & kTransparencyBits) | MakePixel(tr[l], tg[l], tb[l]);
    });
}
