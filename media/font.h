#pragma once
// The font of a text drawn into a picture: face name, height, style and colour.
//
// Every face name the game asks for ("ＭＳ ゴシック", or a name stored in the
// settings) is drawn with the one face of font_face.h (IPA Gothic), a monospaced
// Gothic whose half-width characters are half an em wide: the layout counts text
// in bytes and expects a double-byte character to be twice a single-byte one.

#include <cstdint>
#include <string>

#include "platform/abitmap.h"

// The screen resolution that point sizes are converted with.
constexpr int kFontDpi = 96;

// Points to pixels at kFontDpi, rounded to the nearest pixel (12 pt = 16 px).
constexpr int PointsToPixels(int points) {
    return (points * kFontDpi + (points >= 0 ? 36 : -36)) / 72;
}

// The face name the game asks for by default: "ＭＳ ゴシック".
const std::string& DefaultFontName();

struct TFont {
    // The face asked for, Shift-JIS; kept for the settings, never used to pick the face.
    std::string Name = DefaultFontName();
    int Height = 12;  // em height in pixels; a text line is this tall
    bool Bold = false;
    bool Underline = false;
    uint32_t Color = MakePixel(0, 0, 0);  // a pixel value; its transparency byte is ignored

    // The size in points, as dialogs and panels give it.
    void SetSize(int points) { Height = PointsToPixels(points); }
    int Size() const { return (Height * 72 + kFontDpi / 2) / kFontDpi; }
};

// A colour as the message control code "&#" and the data files give it: a number
// whose bytes are, from low to high, red, green and blue.
constexpr uint32_t ColorFromRgbValue(uint32_t value) {
    return MakePixel(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
