/*
 * Turns UTF-8 labels into blended pixels on a bitmap, with fontconfig choosing the font file and
 * FreeType rendering the glyphs. The constructor finds and opens the face once; if that fails it
 * leaves the face null and an error text, and Measure then returns 0 while Draw does nothing. Both
 * walk the same decoded code points and add up the same whole-pixel advances, so a label can be
 * measured first and then placed by its width.
 */
#include "tools/campaign/campaign_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace campaign {

namespace {

// The lead byte gives the number of continuation bytes, and each of those adds six bits: E6 B5 B7
// starts as 6, becomes 0x1B5, then 0x6D77 (海). A sequence cut off by the end of the text yields
// what was read so far.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        out.push_back(cp);
    }
    return out;
}

// The family name is only a preference: fontconfig returns its closest match, so another font may
// be chosen when IPAGothic is not installed.
std::string FindGothicFont() {
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The path is copied here because the string belongs to the match, which is destroyed
        // below.
        path = reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// Mixes by coverage from 0 to 255 and keeps the old transparency. With old 100, new 200 and
// coverage 128, a channel becomes (100 * 127 + 200 * 128) / 255 = 150.
void Blend(TABitmap& target, int x, int y, uint32_t colour, int coverage) {
    if (!target.Contains(x, y) || coverage <= 0) return;
    const uint32_t old = target.Pixel(x, y);
    auto mix = [&](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>((a * (255 - coverage) + b * coverage) / 255);
    };
    target.SetPixel(
        x, y,
        MakePixel(mix(PixelRed(old), PixelRed(colour)), mix(PixelGreen(old), PixelGreen(colour)),
                  mix(PixelBlue(old), PixelBlue(colour)), PixelTransparency(old)));
}

}  // namespace

struct LabelFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

LabelFont::LabelFont() : impl_(std::make_unique<Impl>()) {
    const std::string path = FindGothicFont();
    if (path.empty()) {
        error_ = "no Japanese Gothic font found (install fonts-ipafont-gothic)";
        return;
    }
    if (FT_Init_FreeType(&impl_->library) != 0 ||
        FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        error_ = "cannot open font " + path;
        impl_->face = nullptr;
    }
}

LabelFont::~LabelFont() {
    // The face goes first, since closing the library also releases the faces it still owns.
    if (impl_->face != nullptr) FT_Done_Face(impl_->face);
    if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

bool LabelFont::Ready() const {
    return impl_->face != nullptr;
}

int LabelFont::Measure(const std::string& utf8, int height) {
    if (!Ready()) return 0;
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(height));
    int width = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (FT_Load_Char(impl_->face, cp, FT_LOAD_DEFAULT) != 0) continue;
        // Advances are in 1/64 pixel, so the shift drops the fraction just as Draw does.
        width += static_cast<int>(impl_->face->glyph->advance.x >> 6);
    }
    return width;
}

void LabelFont::Draw(TABitmap& target, const std::string& utf8, int x, int y, int height,
                     uint32_t colour, int64_t outline) {
    if (!Ready()) return;
    FT_Face face = impl_->face;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const std::vector<char32_t> text = DecodeUtf8(utf8);
    // The outline of the whole text is laid down before any glyph body; otherwise the outline of
    // one glyph would darken the edge of the glyph before it.
    for (int layer = outline >= 0 ? 0 : 1; layer < 2; ++layer) {
        int pen = x;
        for (char32_t cp : text) {
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            // FreeType places a glyph from the baseline, which lies `ascent` below the requested
            // top; bitmap_top counts upwards from there.
            const int gx = pen + g->bitmap_left, gy = y + ascent - g->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                for (unsigned col = 0; col < bm.width; ++col) {
                    const int coverage = bm.buffer[row * bm.pitch + col];
                    if (coverage == 0) continue;
                    const int px = gx + static_cast<int>(col), py = gy + static_cast<int>(row);
                    if (layer == 0) {
                        for (int oy = -1; oy <= 1; ++oy) {
                            for (int ox = -1; ox <= 1; ++ox) {
                                Blend(target, px + ox, py + oy, static_cast<uint32_t>(outline),
                                      coverage);
                            }
                        }
                    } else {
                        Blend(target, px, py, colour, coverage);
                    }
                }
            }
            pen += static_cast<int>(g->advance.x >> 6);
        }
    }
}

}  // namespace campaign
