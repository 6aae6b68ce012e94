#include "media/text_draw.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "media/font_face.h"
#include "media/glyph_cache.h"
#include "media/random.h"
#include "media/sjis.h"

namespace {

// Advance of one character at the font's own height.
int CharAdvance(std::string_view text, size_t pos, size_t length, const TFont& font) {
    char32_t cp = SjisCodePoint(text, pos, nullptr);
    const TGlyph& glyph = CachedGlyph(cp, font.Height, font.Bold, 1);
    if (!glyph.Missing) return glyph.Advance;
    int height = ClampGlyphHeight(font.Height);
    int half = (height + 1) / 2;
    // A character without a glyph still takes room: half the height, rounded up, for each of its
    // bytes. At height 15 that is 8, so a double-byte character advances 16, plus the bold extra.
    return half * static_cast<int>(length) + (font.Bold ? BoldExtraWidth(height) : 0);
}

// Copies the rows [first_row, end_row) of a glyph's coverage into the mask with its
// pen at `pen_x`, clipped; the rows are within the mask.
void Stamp(TTextMask& mask, const TGlyph& glyph, int pen_x, int first_row, int end_row) {
    const int gy0 = std::max(0, first_row - glyph.Top);
    const int gy1 = std::min(glyph.Height, end_row - glyph.Top);
    const int x0 = std::max(0, -(pen_x + glyph.Left));
    const int x1 = std::min(glyph.Width, mask.Width - (pen_x + glyph.Left));
    for (int gy = gy0; gy < gy1; ++gy) {
        const uint8_t* src = glyph.Coverage.data() + static_cast<size_t>(gy) * glyph.Width;
        uint8_t* dst = mask.Coverage.data() + static_cast<size_t>(glyph.Top + gy) * mask.Width +
                       pen_x + glyph.Left;
        for (int gx = x0; gx < x1; ++gx) dst[gx] = std::max(dst[gx], src[gx]);
    }
}

// The mask rows of a text drawn at `y` (`scale` rows a pixel) that can reach
// `target`, and `margin` pixels more each way (an outline or a shadow).
std::pair<int, int> RowsReaching(const TABitmap& target, int y, int scale, int margin) {
    const int64_t first = (-int64_t{y} - margin) * scale;
    const int64_t end = (int64_t{target.Height()} - y + margin) * scale;
    return {static_cast<int>(std::clamp<int64_t>(first, INT_MIN, INT_MAX)),
            static_cast<int>(std::clamp<int64_t>(end, INT_MIN, INT_MAX))};
}

// Visits every output pixel of a mask placed at (x, y) that lies inside `target`,
// `samples` mask samples a side per output pixel.
template <typename Visit>
void ForEachOutputPixel(TABitmap& target, int x, int y, const TTextMask& mask, int samples,
                        Visit visit) {
    int width = mask.Width / samples;
    int height = mask.Height / samples;
    // With x = -3 the walk starts at output column 3, which is target column 0. A mask wholly
    // outside gives an empty range and no pixel is visited.
    int ox0 = std::max(0, -x), oy0 = std::max(0, -y);
    int ox1 = std::min(width, target.Width() - x), oy1 = std::min(height, target.Height() - y);
    for (int oy = oy0; oy < oy1; ++oy) {
        uint32_t* row = target.Scanline(y + oy);
        for (int ox = ox0; ox < ox1; ++ox) visit(row[x + ox], ox, oy);
    }
}

// The sum of the four white-on-black samples of the scratch picture below output
// pixel (ox, oy): 0 for a covered block, 1020 for an empty one.
int BlockSampleSum(const TTextMask& mask, int ox, int oy) {
    // Needs a mask rendered at scale 2, whose sides are even: output column 3 reads mask columns 6
    // and 7.
    int sx = ox * 2, sy = oy * 2;
    int covered =
        mask.At(sx, sy) + mask.At(sx + 1, sy) + mask.At(sx, sy + 1) + mask.At(sx + 1, sy + 1);
    return 1020 - covered;
}

// Style 1's outline in one pass: the shadow colour on every pixel with a covered
// sample among its 3 x 3 neighbours, the text's colour on the covered ones. The same
// picture as painting the mask at the eight places around (x, y) and then at (x, y),
// for a fraction of the work; message text is drawn this way a character at a time.
void PaintOutlined(TABitmap& target, int x, int y, const TTextMask& mask, uint32_t color,
                   uint32_t shadow_color) {
    // Framed coordinates: (fx, fy) is the target pixel (x - 1 + fx, y - 1 + fy), over
    // mask sample (fx - 1, fy - 1); the outline reaches one pixel past the mask.
    const int left = x - 1, top = y - 1;
    const int fx0 = std::max(0, -left), fy0 = std::max(0, -top);
    const int fx1 = std::min(mask.Width + 2, target.Width() - left);
    const int fy1 = std::min(mask.Height + 2, target.Height() - top);
    if (fx0 >= fx1 || fy0 >= fy1) return;
    const int cols = fx1 - fx0, rows = fy1 - fy0;
    // The mask rows of the target's rows and one more each way, each with two empty
    // samples at both ends so that no neighbour needs a bounds check: row r is mask
    // row fy0 - 2 + r, mask column mx is at mx + 2.
    const int pitch = mask.Width + 4;
    std::vector<uint8_t> framed(size_t(pitch) * size_t(rows + 2), 0);
    for (int r = 0; r < rows + 2; ++r) {
        const int my = fy0 - 2 + r;
        if (my < 0 || my >= mask.Height) continue;
        std::copy_n(mask.Coverage.data() + size_t(my) * size_t(mask.Width), mask.Width,
                    framed.data() + size_t(r) * size_t(pitch) + 2);
    }
    // Covered within a sample sideways, over the target's columns.
    std::vector<uint8_t> wide(size_t(cols) * size_t(rows + 2));
    for (int r = 0; r < rows + 2; ++r) {
        const uint8_t* in = framed.data() + size_t(r) * size_t(pitch) + fx0;
        uint8_t* out = wide.data() + size_t(r) * size_t(cols);
        for (int c = 0; c < cols; ++c) out[c] = in[c] | in[c + 1] | in[c + 2];
    }
    const uint32_t opaque = color & 0x00FFFFFF, shadow = shadow_color & 0x00FFFFFF;
    for (int i = 0; i < rows; ++i) {
        uint32_t* row = target.Scanline(top + fy0 + i) + (left + fx0);
        const uint8_t* covered = framed.data() + size_t(i + 1) * size_t(pitch) + fx0 + 1;
        const uint8_t* above = wide.data() + size_t(i) * size_t(cols);
        const uint8_t* level = above + cols;
        const uint8_t* below = level + cols;
        for (int c = 0; c < cols; ++c) {
            if (covered[c] != 0) {
                row[c] = opaque;
            } else if ((above[c] | level[c] | below[c]) != 0) {
                row[c] = shadow;
            }
        }
    }
}

}  // namespace

int TextWidth(std::string_view text, const TFont& font) {
    int width = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = SjisCharLength(text, pos);
        width += CharAdvance(text, pos, length, font);
        pos += length;
    }
    return width;
}

void RenderTextMask(std::string_view text, const TFont& font, int scale, TTextMask& mask,
                    int first_row, int end_row) {
    scale = scale == 2 ? 2 : 1;
    int height = ClampGlyphHeight(font.Height);
    mask.Width = TextWidth(text, font) * scale;
    mask.Height = height * scale;
    mask.Coverage.assign(static_cast<size_t>(mask.Width) * mask.Height, 0);
    if (mask.Width == 0) return;
    first_row = std::max(first_row, 0);
    end_row = std::min(end_row, mask.Height);
    int pen = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = SjisCharLength(text, pos);
        int advance = CharAdvance(text, pos, length, font);
        const TGlyph& glyph =
            CachedGlyph(SjisCodePoint(text, pos, nullptr), height, font.Bold, scale);
        if (!glyph.Missing) Stamp(mask, glyph, pen * scale, first_row, end_row);
        pen += advance;
        pos += length;
    }
    if (font.Underline) {
        TLineMetrics metrics = LineMetrics(mask.Height);
        int bottom = std::min(mask.Height, metrics.UnderlineTop + metrics.UnderlineThickness);
        for (int row = metrics.UnderlineTop; row < bottom; ++row)
            std::fill_n(mask.Coverage.begin() + static_cast<size_t>(row) * mask.Width, mask.Width,
                        uint8_t{255});
    }
}

void PaintMask(TABitmap& target, int x, int y, const TTextMask& mask, uint32_t color) {
    // Clearing the top byte sets transparency 0, which means opaque in these pictures.
    uint32_t opaque = color & 0x00FFFFFF;
    ForEachOutputPixel(target, x, y, mask, 1, [&](uint32_t& pixel, int ox, int oy) {
        if (mask.At(ox, oy) != 0) pixel = opaque;
    });
}

void DrawTextSmooth(TABitmap& target, int x, int y, std::string_view text, const TFont& font) {
    TTextMask mask;
    const auto [first_row, end_row] = RowsReaching(target, y, 2, 0);
    RenderTextMask(text, font, 2, mask, first_row, end_row);
    const int fr = PixelRed(font.Color), fg = PixelGreen(font.Color), fb = PixelBlue(font.Color);
    ForEachOutputPixel(target, x, y, mask, 2, [&](uint32_t& pixel, int ox, int oy) {
        int w = BlockSampleSum(mask, ox, oy) / 4 + 1;
        if (w == 256) return;
        auto mix = [w](int t, int f) {
            return static_cast<uint8_t>((w * t + f * (256 - w)) / 256);
        };
        pixel = MakePixel(mix(PixelRed(pixel), fr), mix(PixelGreen(pixel), fg),
                          mix(PixelBlue(pixel), fb), PixelTransparency(pixel));
    });
}

void DrawTextLayer(TABitmap& target, int x, int y, std::string_view text, const TFont& font) {
    TTextMask mask;
    const auto [first_row, end_row] = RowsReaching(target, y, 2, 0);
    RenderTextMask(text, font, 2, mask, first_row, end_row);
    const uint32_t colour = font.Color & 0x00FFFFFF;
    ForEachOutputPixel(target, x, y, mask, 2, [&](uint32_t& pixel, int ox, int oy) {
        int sum = BlockSampleSum(mask, ox, oy);
        if (sum < 1020) pixel = colour | static_cast<uint32_t>(sum / 4) << 24;
    });
}

void DrawTextSharp(TABitmap& target, int x, int y, std::string_view text, const TFont& font) {
    TTextMask mask;
    const auto [first_row, end_row] = RowsReaching(target, y, 1, 0);
    RenderTextMask(text, font, 1, mask, first_row, end_row);
    PaintMask(target, x, y, mask, font.Color);
}

void DrawTextStyled(int style, int x, int y, TABitmap& target, uint32_t shadow_color,
                    const TFont& font, std::string_view text) {
    if (style >= 3 && style <= 5) {
        // The jitter differs each time it is drawn, without touching the game's
        // generator.
        const int range = font.Size() / 3;
        TRandomGenerator jitter(ClockSeed());
        if (style != 4) x += jitter.Next(range);
        if (style != 3) y += jitter.Next(range);
    }
    // Only the rows that can reach the picture, the outline's and shadow's included.
    TTextMask mask;
    const auto [first_row, end_row] = RowsReaching(target, y, 1, 1);
    RenderTextMask(text, font, 1, mask, first_row, end_row);
    switch (style) {
        case 1:
            PaintOutlined(target, x, y, mask, font.Color, shadow_color);
            return;
        case 2:
            PaintMask(target, x + 1, y + 1, mask, shadow_color);
            break;
        default:
            break;
    }
    PaintMask(target, x, y, mask, font.Color);
}

void DrawNumber(TABitmap& target, int x, int y, std::string_view text, const TABitmap& strip) {
    static constexpr std::string_view kGlyphs = " 0123456789+-x/:";
    const int cell_width = strip.Width() / 16;
    // A strip narrower than 16 pixels has no whole cell, so nothing is drawn; columns left over
    // from the division are ignored.
    if (cell_width == 0) return;
    for (size_t i = 0; i < text.size(); ++i) {
        // The place in kGlyphs is the cell number: '7' is at 8, so with cells 10 pixels wide its
        // picture starts at column 80.
        size_t cell = kGlyphs.find(text[i]);
        if (cell == std::string_view::npos) continue;
        int dest_x = x + static_cast<int>(i) * cell_width;
        int src_x = static_cast<int>(cell) * cell_width;
        for (int row = 0; row < strip.Height(); ++row) {
            for (int col = 0; col < cell_width; ++col) {
                if (!target.Contains(dest_x + col, y + row)) continue;
                const uint32_t src = strip.Scanline(row)[src_x + col];
                uint32_t& dst = target.Scanline(y + row)[dest_x + col];
                const int t = PixelTransparency(src);
                dst = MakePixel(BlendChannelHalfWeight(t, PixelRed(src), PixelRed(dst)),
                                BlendChannelHalfWeight(t, PixelGreen(src), PixelGreen(dst)),
                                BlendChannelHalfWeight(t, PixelBlue(src), PixelBlue(dst)),
                                PixelTransparency(dst));
            }
        }
    }
}

void DrawFrame(TABitmap& canvas, int left, int top, uint32_t color, int bottom, int right) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    // Only the part inside the canvas is walked, however far the corners lie.
    int x0 = std::max(left, 0), x1 = std::min(right, canvas.Width() - 1);
    int y0 = std::max(top, 0), y1 = std::min(bottom, canvas.Height() - 1);
    for (int x = x0; x <= x1; ++x) {
        // top and bottom keep their true values even outside the canvas; clamping them would draw
        // an edge where the frame has none. SetPixel can therefore be given a row outside the
        // canvas, and below a column.
        canvas.SetPixel(x, top, color);
        canvas.SetPixel(x, bottom, color);
    }
    for (int y = y0; y <= y1; ++y) {
        canvas.SetPixel(left, y, color);
        canvas.SetPixel(right, y, color);
    }
}

void TileBitmap(TABitmap& target, const TABitmap& tile) {
    // An empty tile has nothing to repeat, and its zero sides would be divisors in the remainders
    // below.
    if (tile.Empty()) return;
    for (int y = 0; y < target.Height(); ++y) {
        const uint32_t* src = tile.Scanline(y % tile.Height());
        uint32_t* dst = target.Scanline(y);
        // With a tile 32 pixels wide, target column 70 reads tile column 6.
        for (int x = 0; x < target.Width(); ++x) dst[x] = src[x % tile.Width()];
    }
}
