#pragma once
// Colour operations on 32-bit pictures. Only the blue, green and red bytes change;
// the transparency byte of every pixel is kept.

#include <cstdint>

#include "platform/abitmap.h"

// 255 − value in each colour byte of the rectangle, clipped to the picture.
void InvertRect(int x, int y, int width, int height, TABitmap& picture);
// value + delta in every colour byte, clamped to 0 … 255.
void ShiftBrightness(TABitmap& picture, int delta);
// Each pixel's colour bytes become (blue + green + red) div 3.
void Greyscale(TABitmap& picture);
// A duotone through the colour (r, g, b): dark pixels go from black towards it,
// bright ones from it towards white, by the pixel's luminance.
void Tint(TABitmap& picture, uint8_t r, uint8_t g, uint8_t b);
