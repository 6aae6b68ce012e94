#pragma once
// Interface pictures with a layout of their own (screens, panels with fixed places).
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

// The game's emblem: a gold star in a double ring, centred at (cx, cy) with radius r.
void Emblem(Canvas& c, float cx, float cy, float r);

// `items` is the text column of the layout split at ";".
void DrawSpecial(Canvas& c, const std::string& name, int cw, int ch, int cols, int rows,
                 const std::vector<std::string>& items);

}  // namespace artgen
