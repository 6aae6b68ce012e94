#pragma once
// Windows BMP pictures, read by SDL's BMP loader. The caller receives the pixels
// as 32-bit values blue | green << 8 | red << 16 with the fourth byte 0 (opaque).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TDecodedBmp {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width × height, top row first
};

// Returns false and fills `error` when the bytes are not a valid BMP, or when its
// header claims a size above max_side or max_pixels (checked before SDL allocates).
bool DecodeBmp(const uint8_t* data, size_t size, int max_side, uint64_t max_pixels,
               TDecodedBmp& out, std::string& error);
