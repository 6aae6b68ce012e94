#pragma once
// Japanese labels for the interface pictures, drawn with the game's own text
// renderer (IPA Gothic) so that they look like the texts the game draws itself.

#include <string_view>

#include "tools/artgen/canvas.h"

namespace artgen {

enum class Align { kLeft, kCentre, kRight };

struct TextStyle {
    int height = 14;  // pixels
    Colour colour{30, 30, 24};
    bool bold = false;
    bool outline = false;  // a one-pixel dark outline around the glyphs
    Colour outline_colour{20, 20, 16};
    Align align = Align::kLeft;
};

// Draws UTF-8 `text` with its top edge at y; x is the left edge, the centre or the
// right edge by `style.align`.
void DrawLabel(Canvas& c, float x, float y, std::string_view text, const TextStyle& style);
int LabelWidth(std::string_view text, const TextStyle& style);

}  // namespace artgen
