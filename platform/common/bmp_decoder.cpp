/*
 * Takes the picture size from the raw header bytes and checks it against the caller's limits, then
 * has SDL decode the file and copies the converted surface out row by row. Failures return before
 * `out` is touched, so the caller keeps whatever it held.
 */
#include "platform/common/bmp_decoder.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

int32_t ReadLe32(const uint8_t* p) {
    // Widened to unsigned first, since shifting a byte of 0x80 or more by 24 would overflow an
    // int; the cast brings the sign back, so FF FF FF FF gives -1.
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}
int ReadLe16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}

// The picture size from the file header, as SDL will read it.
bool HeaderSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height) {
    if (size < 14 + 4 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t info_size = static_cast<uint32_t>(ReadLe32(data + 14));
    if (info_size == 12) {  // OS/2 core header: 16-bit sizes
        if (size < 14 + 12) return false;
        width = ReadLe16(data + 18);
        height = ReadLe16(data + 20);
    } else {
        if (size < 14 + 12 + 4) return false;
        width = ReadLe32(data + 18);
        height = ReadLe32(data + 22);
    }
    // 64-bit values, because the absolute value of -2147483648 does not fit in 32 bits.
    width = std::llabs(width);
    height = std::llabs(height);  // negative height: rows stored top down
    return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, int max_side, uint64_t max_pixels,
               TDecodedBmp& out, std::string& error) {
    int64_t width = 0, height = 0;
    if (!HeaderSize(data, size, width, height)) {
        error = "not a BMP file";
        return false;
    }
    // The sides are tested before the product, which keeps the multiplication within 64 bits.
    if (width <= 0 || height <= 0 || width > max_side || height > max_side ||
        static_cast<uint64_t>(width * height) > max_pixels) {
        error = "picture size " + std::to_string(width) + " x " + std::to_string(height) +
                " is out of range";
        return false;
    }
    if (size > static_cast<size_t>(INT32_MAX)) {
        error = "BMP file too large";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // The 1 makes SDL close `rw` even when loading fails.
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) {
        error = SDL_GetError();
        return false;
    }
    // ARGB8888 is, in memory on a little-endian machine, blue, green, red, alpha.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        error = SDL_GetError();
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by pitch, in bytes, because SDL may pad them beyond width × 4.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
        uint32_t* dest = out.pixels.data() + static_cast<size_t>(y) * argb->w;
        // Clears the alpha byte: 0xFF102030 becomes 0x00102030.
        for (int x = 0; x < argb->w; ++x) dest[x] = row[x] & 0x00FFFFFF;
    }
    SDL_FreeSurface(argb);
    return true;
}
