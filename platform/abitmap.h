#pragma once
// TABitmap: the program's 32-bit picture. Each pixel is four bytes in memory order
// blue, green, red, transparency; transparency 0 is opaque and 255 fully see-through.
// As a 32-bit value (little-endian) a pixel is B | G << 8 | R << 16 | T << 24.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t MakePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t transparency = 0) {
    return uint32_t{b} | uint32_t{g} << 8 | uint32_t{r} << 16 | uint32_t{transparency} << 24;
}
constexpr uint8_t PixelBlue(uint32_t p) {
    return p & 0xFF;
}
constexpr uint8_t PixelGreen(uint32_t p) {
    return (p >> 8) & 0xFF;
}
constexpr uint8_t PixelRed(uint32_t p) {
    return (p >> 16) & 0xFF;
}
constexpr uint8_t PixelTransparency(uint32_t p) {
    return p >> 24;
}

class TABitmap {
  public:
    TABitmap() = default;
    TABitmap(int width, int height) { SetSize(width, height); }
    virtual ~TABitmap() = default;
    TABitmap(const TABitmap&) = default;
    TABitmap& operator=(const TABitmap&) = default;
    TABitmap(TABitmap&&) noexcept = default;
    TABitmap& operator=(TABitmap&&) noexcept = default;

    // Resizes the picture; every pixel becomes 0 (black, opaque). Negative sizes count as 0.
    void SetSize(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    uint32_t* Scanline(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* Scanline(int y) const {
        return pixels_.data() + static_cast<size_t>(y) * width_;
    }
    uint32_t* Data() { return pixels_.data(); }
    const uint32_t* Data() const { return pixels_.data(); }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Pixel access; outside the picture Pixel answers 0 and SetPixel does nothing.
    uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Scanline(y)[x] : 0; }
    void SetPixel(int x, int y, uint32_t value) {
        if (Contains(x, y)) Scanline(y)[x] = value;
    }
    void Fill(uint32_t value);
    // Fills the rectangle (x, y, w, h), clipped to the picture.
    void FillRect(int x, int y, int w, int h, uint32_t value);

    // A picture decoded with its own transparency (an alpha channel or a mask) is
    // drawn blended pixel by pixel; any other picture is copied or colour-keyed.
    bool HasAlpha = false;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// --- Drawing one picture onto another --------------------------------------------
// Every operation draws the rectangle (sx, sy, w, h) of `src` with its top-left corner
// at (dx, dy) of `dst`, clipped to both pictures. Copies take the whole source pixel;
// blends change the colour bytes only and keep the destination's transparency byte.
// A colour key compares the colour bytes only (blue, green, red).

// The per-channel formulas, with integer division:
// constant opacity A (0–255): (A × S + (256 − A) × T) / 256;
constexpr uint8_t BlendChannel(int alpha, int source, int target) {
    return static_cast<uint8_t>((alpha * source + (256 - alpha) * target) / 256);
}
// own transparency t scaled by A: W = (A + 1) × (255 − t) / 256, then
// (W × S + (255 − W) × T) / 256; a pixel with t = 255 leaves the target as it is.
constexpr int PixelWeight(int alpha, int transparency) {
    return (alpha + 1) * (255 - transparency) / 256;
}
constexpr uint8_t BlendChannelWeighted(int weight, int source, int target) {
    return static_cast<uint8_t>((weight * source + (255 - weight) * target) / 256);
}

void CopyPixels(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h);
// Copies the pixels whose colour differs from `key`.
void CopyKeyed(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h,
               uint32_t key);
void BlendConstant(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h,
                   int alpha);
// Blends at opacity `alpha` the pixels whose colour differs from `key`.
void BlendConstantKeyed(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w,
                        int h, int alpha, uint32_t key);
// Blends every pixel by its own transparency byte, scaled by `alpha`.
void BlendPerPixel(TABitmap& dst, int dx, int dy, const TABitmap& src, int sx, int sy, int w, int h,
                   int alpha);

// Draws all of `src` at (x, y), each pixel blended by its own transparency byte t with
// weight w = t / 2 + 1 as ((128 − w) × S + w × T) / 128 per colour channel (the way
// information panels and button labels are printed onto pictures).
void DrawPicture(TABitmap& dst, int x, int y, const TABitmap& src);
constexpr uint8_t BlendChannelHalfWeight(int transparency, int source, int target) {
    const int w = transparency / 2 + 1;
    return static_cast<uint8_t>(((128 - w) * source + w * target) / 128);
}

// One step of a cross-fade: `target` blended at opacity `alpha` over `picture`, in
// place, over the part both pictures cover.
void CrossFadeStep(TABitmap& picture, const TABitmap& target, int alpha);
// One step of a rule transition at `cross_alpha` (0–255): with T = cross_alpha × 272 / 256
// and r the grey value of `rule` at a pixel, where T ≥ r the pixel takes `target`'s
// pixel when T − r > 16, else ((T − r) × target + (16 − (T − r)) × picture) / 16 per
// colour channel; where T < r it is left. Works over the part all three pictures cover,
// so a rule or target of another size cannot read or write past a picture.
void RuleTransitionStep(TABitmap& picture, const TABitmap& target, const TABitmap& rule,
                        int cross_alpha);
// The grey value a rule picture gives a pixel: the mean of its three colour bytes.
constexpr int RuleGrey(uint32_t p) {
    return (PixelRed(p) + PixelGreen(p) + PixelBlue(p)) / 3;
}
