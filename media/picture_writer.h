#pragma once
// Writing pictures to files: PNG (frames, screenshots in tests, generated content),
// JPEG (save-slot pictures, screenshots, generated content) and 24-bit BMP.
// The transparency byte is written as PNG alpha (alpha = 255 − transparency) only
// when `keep_transparency` is set; otherwise pictures are written opaque.
// Each function returns false and fills `error` when the file cannot be written.
// Files are replaced whole or not at all, never written through a link (see
// WriteFileSafely).

#include <string>
#include <vector>

#include "platform/abitmap.h"

bool SavePng(const TABitmap& picture, const std::string& path, std::string* error = nullptr,
             bool keep_transparency = false);
// `rgb_colour_space` stores the colours without YCbCr conversion and chroma
// subsampling, so that flat key colours survive exactly on whole 8 × 8 blocks.
bool SaveJpeg(const TABitmap& picture, const std::string& path, int quality,
              std::string* error = nullptr, bool rgb_colour_space = false);
bool SaveBmp(const TABitmap& picture, const std::string& path, std::string* error = nullptr);

// The same encodings into memory.
bool EncodePng(const TABitmap& picture, std::vector<unsigned char>& out,
               bool keep_transparency = false);
bool EncodeJpeg(const TABitmap& picture, int quality, std::vector<unsigned char>& out,
                bool rgb_colour_space = false);
void EncodeBmp(const TABitmap& picture, std::vector<unsigned char>& out);
