#pragma once
// Small symbols drawn in one colour into a square: tool and window buttons, marks,
// weather, route arrows and the weapon kinds.

#include <string>

#include "tools/artgen/canvas.h"

namespace artgen {

// Draws pictogram `name` centred in the square of side `size` with top-left (x, y).
// Returns false for an unknown name.
bool DrawPictogram(Canvas& c, const std::string& name, float x, float y, float size, Colour ink);

// An arrow pointing as the keys of a numeric keypad (1 south-west … 9 north-east).
void DrawArrow(Canvas& c, int direction, float x, float y, float size, Colour fill, Colour edge);

}  // namespace artgen
