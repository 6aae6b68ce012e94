#pragma once
// The story scene backgrounds, by their picture numbers.

#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

struct Background {
    int number;
    Canvas (*draw)();
};
std::vector<Background> Backgrounds();

// A box-filtered reduction of `picture` to w × h.
Canvas Thumbnail(const Canvas& picture, int w, int h);

// Transition rule pictures (grey: dark parts are revealed first).
Canvas Rule(int number);

}  // namespace artgen
