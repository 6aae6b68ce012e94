/*
 * Sizes and fills the pixel store, one row-by-row vector whose length stays width times height.
 */
#include "shell/abitmap.h"

#include <algorithm>

void TABitmap::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

void TABitmap::Fill(uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}
