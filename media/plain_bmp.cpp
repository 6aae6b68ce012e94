/*
 * Reads a BMP's two headers and then copies its rows one by one into the caller's picture. All
 * tests come before SetSize, so a refused file leaves that picture untouched.
 */
#include "media/plain_bmp.h"

#include "media/picture_decoder.h"

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint32_t Le16(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

}  // namespace

bool DecodePlainBmp24(const uint8_t* data, size_t size, TABitmap& out) {
    if (size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t infoSize = Le32(info);
    if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize) return false;
    // Widened to 64 bits so that dropping the sign of a height of −2^31 cannot overflow.
    const int64_t width = static_cast<int32_t>(Le32(info + 4));
    const int64_t height = static_cast<int32_t>(Le32(info + 8));
    if (Le16(info + 12) != 1 || Le16(info + 14) != 24 || Le32(info + 16) != 0) return false;
    // A negative height stores the rows from the top down.
    const bool topDown = height < 0;
    const int64_t rows = topDown ? -height : height;
    if (width <= 0 || rows <= 0 ||
        !PictureSizeAllowed(static_cast<uint64_t>(width), static_cast<uint64_t>(rows)))
        return false;
    const uint64_t offset = Le32(data + 10);
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes, and (9 + 3) & ~3 = 12.
    const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
    // The order matters: size - offset would wrap if offset were larger than size.
    if (offset < kFileHeaderSize + infoSize || offset > size ||
        stride * static_cast<uint64_t>(rows) > size - offset)
        return false;
    out.SetSize(static_cast<int>(width), static_cast<int>(rows));
    for (int64_t r = 0; r < rows; ++r) {
        const uint8_t* src = data + offset + stride * static_cast<uint64_t>(r);
        // Bottom-up files start with the lowest row: of 4 rows, file row 0 goes to scanline 3.
        uint32_t* dst = out.Scanline(static_cast<int>(topDown ? r : rows - 1 - r));
        for (int64_t x = 0; x < width; ++x, src += 3)
            dst[x] = uint32_t{src[0]} | uint32_t{src[1]} << 8 | uint32_t{src[2]} << 16;
    }
    return true;
}
