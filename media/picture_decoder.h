#pragma once
// Decoding picture files into TABitmap: PNG (libpng), JPEG (libjpeg) and Windows
// BMP. The format is recognised by the first bytes of the file, whatever its name
// says. Every decoded pixel is opaque (transparency byte 0); a PNG's own alpha is
// not used (transparency comes from mask pictures).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/abitmap.h"

enum class TPictureFormat { Unknown, Png, Jpeg, Bmp };

TPictureFormat SniffPictureFormat(const uint8_t* data, size_t size);

// Pictures larger than the limit are refused as damaged, before anything is
// allocated. The fuzz targets lower it to keep each run fast.
constexpr int kMaxPictureSide = 16384;
constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 25;
void SetPictureSizeLimit(int max_side, uint64_t max_pixels);
// Whether a picture of that size is within the limit.
bool PictureSizeAllowed(uint64_t width, uint64_t height);
std::string PictureSizeError(uint64_t width, uint64_t height);
int PictureSideLimit();
uint64_t PicturePixelLimit();

// Each returns false and fills `error` when the bytes are not a whole, valid
// picture of that format; `out` is then unspecified.
bool DecodePng(const uint8_t* data, size_t size, TABitmap& out, std::string& error);
bool DecodeJpeg(const uint8_t* data, size_t size, TABitmap& out, std::string& error);
bool DecodeBmpPicture(const uint8_t* data, size_t size, TABitmap& out, std::string& error);

// Sets the transparency byte of `count` pixels to 0 (opaque). Decoders run it
// over every row they produce, so it is written to be cheap.
void MakePixelsOpaque(uint32_t* pixels, size_t count);

// Recognises the format and decodes; raises TResourceError naming `name` (a
// Shift-JIS file name) when the bytes are not a picture or are damaged.
void DecodePicture(const uint8_t* data, size_t size, std::string_view name, TABitmap& out);
