#pragma once
// A flat stand-in of one of the game's pictures, in the size the real one has, for
// tests that must not depend on the art: a ".png" name is written as PNG, any other
// as a JPEG of the given quality.

#include <cstdint>
#include <string>

#include "media/picture_writer.h"
#include "platform/abitmap.h"

inline void WriteFlatPicture(const std::string& path, int w, int h, uint32_t colour,
                             int jpeg_quality = 90) {
    TABitmap picture(w, h);
    picture.Fill(colour);
    if (path.ends_with(".png"))
        SavePng(picture, path);
    else
        SaveJpeg(picture, path, jpeg_quality, nullptr, true);
}
