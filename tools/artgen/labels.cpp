/*
 * Puts UTF-8 text onto a canvas: the text is converted to Shift-JIS, rendered as a mask at double
 * size, averaged down to coverage values and blended in the label's colour. DrawLabel and
 * LabelWidth both go through FontFor, so measuring and drawing use the same font settings.
 */
#include "tools/artgen/labels.h"

#include <algorithm>
#include <vector>

#include "media/font.h"
#include "media/sjis.h"
#include "media/text_draw.h"

namespace artgen {
namespace {

TFont FontFor(const TextStyle& style) {
    TFont font;
    font.Name = DefaultFontName();
    font.Height = style.height;
    font.Bold = style.bold;
    return font;
}

}  // namespace

int LabelWidth(std::string_view text, const TextStyle& style) {
    return TextWidth(Utf8ToSjis(text), FontFor(style));
}

void DrawLabel(Canvas& c, float x, float y, std::string_view text, const TextStyle& style) {
    const std::string sjis = Utf8ToSjis(text);
    const TFont font = FontFor(style);
    // The renderer's grey rendering at twice the size, reduced 2 × 2 as the game does.
    TTextMask mask;
    RenderTextMask(sjis, font, 2, mask);
    const int w = mask.Width / 2, h = mask.Height / 2;
    if (w == 0 || h == 0) return;
    // Each value averages four mask samples: 4 × 255 = 1020, so full coverage becomes 1.0.
    std::vector<float> cover(size_t(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            cover[size_t(j) * w + i] = (mask.At(2 * i, 2 * j) + mask.At(2 * i + 1, 2 * j) +
                                        mask.At(2 * i, 2 * j + 1) + mask.At(2 * i + 1, 2 * j + 1)) /
                                       1020.0f;
    int left = int(x + 0.5f);
    // Adding 0.5 before the cast rounds positive positions: x = 45 with w = 9 gives 41.
    if (style.align == Align::kCentre) left = int(x - w / 2.0f + 0.5f);
    if (style.align == Align::kRight) left = int(x - w + 0.5f);
    const int top = int(y + 0.5f);
    // Reads outside the mask return zero, which lets the outline pass look past the glyph edges.
    auto at = [&](int i, int j) {
        return i < 0 || j < 0 || i >= w || j >= h ? 0.0f : cover[size_t(j) * w + i];
    };
    if (style.outline)
        for (int j = -1; j <= h; ++j)
            for (int i = -1; i <= w; ++i) {
                // The strongest coverage among the nine neighbours spreads the glyph by one pixel.
                // It goes down first, so the glyph pass then covers its middle.
                float m = 0;
                for (int dj = -1; dj <= 1; ++dj)
                    for (int di = -1; di <= 1; ++di) m = std::max(m, at(i + di, j + dj));
                c.Blend(left + i, top + j, style.outline_colour, m);
            }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) c.Blend(left + i, top + j, style.colour, at(i, j));
}

}  // namespace artgen
