#pragma once
// The hint box shown near the pointer: a 96 × 24 picture, white with a one-pixel
// black frame, holding up to 40 bytes of Shift-JIS text on two lines of 20 bytes.

#include <string>
#include <utility>

#include "platform/abitmap.h"

constexpr int kHintWidth = 96;
constexpr int kHintHeight = 24;
constexpr int kHintLineBytes = 20;

// Splits a hint into its two lines: bytes 1–20 and 21–40. A double-byte character is
// never cut in half: one that would straddle a line end moves to the next line, and
// one that would straddle byte 40 is dropped.
std::pair<std::string, std::string> SplitHintLines(const std::string& text);

// Draws the whole hint box into `picture`: the text in black at font height 10 with a
// transparent background, the first line at (2, 2) and the second at (2, 12).
void DrawHintBox(TABitmap& picture, const std::string& text);
