#pragma once
// Rendered glyphs, each made once per (character, height, style, smoothing) and
// reused: a message typed one character per frame then costs a few small copies a
// frame instead of a font render.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TGlyph {
    // The coverage picture, placed relative to the pen: Left pixels right of it and
    // Top pixels below the top of the line. 0 is empty, 255 fully covered.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage;
    // The pen advance in pixels at the rendered size (bold included).
    int Advance = 0;
    // The face has no such character: nothing is drawn; the layout gives it the width
    // of its bytes.
    bool Missing = false;
};

// Heights the renderer accepts; others are drawn at the nearest one.
constexpr int kMinGlyphHeight = 1;
constexpr int kMaxGlyphHeight = 256;
int ClampGlyphHeight(int pixel_height);

// Extra width of a bold character of a text `pixel_height` tall, in pixels.
int BoldExtraWidth(int pixel_height);

// The glyph of `code_point` for a text of `pixel_height` (clamped), rendered at
// `scale` times that height (1 or 2): monochrome at scale 1, grey at scale 2. The
// reference stays valid until the next call.
const TGlyph& CachedGlyph(char32_t code_point, int pixel_height, bool bold, int scale);

// How many glyphs are cached (for the benchmark and the tests of reuse).
size_t GlyphCacheSize();
void ClearGlyphCache();
