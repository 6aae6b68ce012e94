/*
 * Renders glyphs through the shared font face and keeps them in a map keyed by character, height,
 * boldness and scale. CachedGlyph normalises the request, looks it up and calls Render only on a
 * miss. Failed glyphs are stored as well, marked Missing, so they are not tried again until the
 * cache is cleared.
 */
#include "media/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <unordered_map>

#include "media/font_face.h"

namespace {

// Far more than the game's texts use; a flood of sizes (a script growing its font
// with "&+" over and over) only makes the cache start again.
constexpr size_t kMaxCachedGlyphs = 8192;

std::unordered_map<uint64_t, TGlyph>& Cache() {
    static std::unordered_map<uint64_t, TGlyph> cache;
    return cache;
}

uint64_t Key(char32_t code_point, int height, bool bold, int scale) {
    // Code point in bits 0 to 23, height in 24 to 39, bold in bit 40, scale above. Heights must
    // stay below 65536 or they would spill into the bold bit.
    return uint64_t{code_point} | uint64_t(height) << 24 | uint64_t(bold) << 40 |
           uint64_t(scale) << 41;
}

void CopyBitmap(const FT_Bitmap& bitmap, TGlyph& glyph) {
    glyph.Width = static_cast<int>(bitmap.width);
    glyph.Height = static_cast<int>(bitmap.rows);
    glyph.Coverage.assign(static_cast<size_t>(glyph.Width) * glyph.Height, 0);
    for (int y = 0; y < glyph.Height; ++y) {
        // Steps by pitch, not width, since FreeType rows may be padded.
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        uint8_t* out = glyph.Coverage.data() + static_cast<size_t>(y) * glyph.Width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20.
            for (int x = 0; x < glyph.Width; ++x)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            std::copy(row, row + glyph.Width, out);
        }
    }
}

TGlyph Render(char32_t code_point, int height, bool bold, int scale) {
    TGlyph glyph;
    int size = height * scale;
    FT_Face face = SizedFontFace(size);
    FT_UInt index = face ? FT_Get_Char_Index(face, code_point) : 0;
    // Index 0 means the face has no such character; a null face takes the same way out.
    if (index == 0 || code_point < 0x20) {
        glyph.Missing = true;
        return glyph;
    }
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (scale == 1 ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
    if (FT_Load_Glyph(face, index, flags) != 0) {
        glyph.Missing = true;
        return glyph;
    }
    FT_GlyphSlot slot = face->glyph;
    int extra = bold ? BoldExtraWidth(height) : 0;
    if (extra > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_EmboldenXY(&slot->outline, extra * scale * 64, 0);
    if (FT_Render_Glyph(slot, scale == 1 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        glyph.Missing = true;
        return glyph;
    }
    CopyBitmap(slot->bitmap, glyph);
    glyph.Left = slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline, while Top counts down from the
    // line's top: baseline 14 and bitmap_top 12 give 2.
    glyph.Top = LineMetrics(size).Baseline - slot->bitmap_top;
    // The advance is in 1/64 pixel, rounded to nearest: 528 becomes 8. Emboldening the outline
    // does not widen it, hence the added extra.
    glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra * scale;
    return glyph;
}

}  // namespace

int ClampGlyphHeight(int pixel_height) {
    return std::clamp(pixel_height, kMinGlyphHeight, kMaxGlyphHeight);
}

int BoldExtraWidth(int pixel_height) {
    // Height 16 gives 1 extra pixel, height 40 gives 2.
    return std::max(1, (pixel_height + 10) / 20);
}

// The reference stays valid while other glyphs are added, but not past a clear, which any later
// miss can cause once the cache is full.
const TGlyph& CachedGlyph(char32_t code_point, int pixel_height, bool bold, int scale) {
    auto& cache = Cache();
    int height = ClampGlyphHeight(pixel_height);
    scale = scale == 2 ? 2 : 1;
    uint64_t key = Key(code_point, height, bold, scale);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= kMaxCachedGlyphs) cache.clear();
    return cache.emplace(key, Render(code_point, height, bold, scale)).first->second;
}

size_t GlyphCacheSize() {
    return Cache().size();
}

void ClearGlyphCache() {
    Cache().clear();
}
