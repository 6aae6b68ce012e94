#pragma once
// The text primitives: every text of the game is drawn into a picture with these.
// Texts are Shift-JIS; a text is one line and is drawn from its top-left corner.

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "media/font.h"
#include "platform/abitmap.h"

// Anti-aliased text blended onto an opaque picture. The text is rendered in black
// on white at twice the font's height and each output pixel takes the 2 × 2 block
// below it: w := (sum of the four samples) / 4 + 1, from 1 (covered) to 256
// (empty), and every colour channel becomes (w × target + colour × (256 − w)) / 256.
// The transparency byte is kept.
void DrawTextSmooth(TABitmap& target, int x, int y, std::string_view text, const TFont& font);

// The same 2 × 2 rendering written into a picture with a transparency channel:
// where the four samples are not all empty, the pixel becomes the font colour with
// transparency (sum of the samples) / 4; other pixels are left.
void DrawTextLayer(TABitmap& target, int x, int y, std::string_view text, const TFont& font);

// Unsmoothed text: every pixel the text touches gets the font colour, opaque.
void DrawTextSharp(TABitmap& target, int x, int y, std::string_view text, const TFont& font);

// DrawTextSharp with an effect:
//   0 plain; 1 outline (ShadowColour at the eight neighbouring offsets, then the
//   text); 2 drop shadow (ShadowColour at +1, +1, then the text); 3, 4, 5 jitter
//   the text right, down or both by a random 0 … (size in points div 3) − 1 pixels, with
//   the random generator reseeded before the draw. Other styles draw plain text.
void DrawTextStyled(int style, int x, int y, TABitmap& target, uint32_t shadow_color,
                    const TFont& font, std::string_view text);

// Text in a number picture font: Strip holds the 16 glyphs " 0123456789+-x/:" side
// by side, each (strip width div 16) wide. A character outside the set draws
// nothing and still advances. Cells are blended by the strip's transparency.
void DrawNumber(TABitmap& target, int x, int y, std::string_view text, const TABitmap& strip);

// A one-pixel rectangle outline from (left, top) to (right, bottom), both included.
void DrawFrame(TABitmap& canvas, int left, int top, uint32_t color, int bottom, int right);

// Repeats Tile over the whole of Target from (0, 0).
void TileBitmap(TABitmap& target, const TABitmap& tile);

// Width in pixels of Text in Font: the sum of its characters' advances.
int TextWidth(std::string_view text, const TFont& font);

// The coverage of a text as the primitives render it: `Width` × `Height` samples,
// 0 empty … 255 covered, rendered monochrome at scale 1 and grey at scale 2 (the
// text at `scale` times its height). Exposed for the message renderer and tests.
struct TTextMask {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage;
    uint8_t At(int x, int y) const { return Coverage[static_cast<size_t>(y) * Width + x]; }
};
// Only the rows [first_row, end_row) are drawn, the others left empty: a caller that
// paints part of the mask (clipped by its picture) need not render the rest.
void RenderTextMask(std::string_view text, const TFont& font, int scale, TTextMask& mask,
                    int first_row = 0, int end_row = INT_MAX);

// Writes `color` (opaque) at every covered sample of a scale-1 mask placed at (x, y).
void PaintMask(TABitmap& target, int x, int y, const TTextMask& mask, uint32_t color);
