#pragma once
// The common kind of BMP file (24 bits a pixel, uncompressed, as the game's large
// maps are) decoded straight into the picture, without the general decoder's
// intermediate surfaces: those copies cost more than the decoding of a map.

#include <cstddef>
#include <cstdint>

#include "platform/abitmap.h"

// Decodes `data` into `out` (opaque pixels) when it is an uncompressed 24-bit BMP
// with a 40-byte or longer header, one plane, a size the picture limits allow and
// every row inside the data. Answers false otherwise, leaving `out` as it was.
bool DecodePlainBmp24(const uint8_t* data, size_t size, TABitmap& out);
