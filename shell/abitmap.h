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

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};
