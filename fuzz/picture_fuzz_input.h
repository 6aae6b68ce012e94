#pragma once
// The input of the picture fuzz targets: a picture and its mask in one buffer,
// split at the position given by the first two bytes (little-endian).

#include <cstddef>
#include <cstdint>

#include "media/colour_ops.h"
#include "media/picture_decoder.h"
#include "media/stg_bitmap.h"

struct TPictureFuzzInput {
    const uint8_t* picture;
    size_t picture_size;
    const uint8_t* mask;
    size_t mask_size;
};

inline bool SplitPictureFuzzInput(const uint8_t* data, size_t size, TPictureFuzzInput& in) {
    if (size < 2) return false;
    size_t split = data[0] | data[1] << 8;
    data += 2;
    size -= 2;
    if (split > size) split = size;
    in = {data, split, data + split, size - split};
    return true;
}

// Decodes the picture and, if it decodes, the mask, and combines them as the
// loaders do (a loose mask is made grey first).
template <typename Decode>
void FuzzPictureWithMask(const uint8_t* data, size_t size, Decode decode) {
    TPictureFuzzInput in;
    if (!SplitPictureFuzzInput(data, size, in)) return;
    TABitmap picture, mask;
    std::string error;
    if (!decode(in.picture, in.picture_size, picture, error)) return;
    if (!decode(in.mask, in.mask_size, mask, error)) return;
    Greyscale(mask);
    CombineWithMask(picture, mask);
}

// Real pictures are far smaller; a lower limit keeps every run quick.
#define TARVEX_PICTURE_FUZZ_LIMITS                       \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        SetPictureSizeLimit(2048, uint64_t{1} << 20);    \
        return 0;                                        \
    }
