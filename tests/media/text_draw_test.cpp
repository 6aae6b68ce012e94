/*
 * Tests text and figure drawing by comparing pixels. Several tests rebuild the expected picture
 * from simpler parts, such as a mask from RenderTextMask or a plain sharp draw, and then ask for
 * exact equality, so rounding and paint order count. Pixels are 32-bit values with transparency in
 * the top byte, where 0 is opaque. The glyph cache and the random seed are global; the tests that
 * look at them set them first.
 */
#include "media/text_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "media/font_face.h"
#include "media/glyph_cache.h"
#include "media/random.h"
#include "media/sjis.h"

namespace {

TFont Font(int height, uint32_t colour = MakePixel(255, 255, 255)) {
    TFont font;
    font.Name = DefaultFontName();
    font.Height = height;
    font.Color = colour;
    return font;
}

// Compares all 32 bits, transparency included, and relies on the rows lying one after another
// without padding.
int CountPixels(const TABitmap& picture, uint32_t value) {
    return static_cast<int>(
        std::count(picture.Data(), picture.Data() + picture.Width() * picture.Height(), value));
}

TEST(FontFace, EveryFaceNameResolvesToIpaGothic) {
    ASSERT_TRUE(FontFaceAvailable());
    const std::string file = ResolveFontFile(SJ("ＭＳ ゴシック"));
    EXPECT_EQ(std::filesystem::canonical(file).filename(), "ipag.ttf");
    EXPECT_EQ(ResolveFontFile("Arial"), file);
    EXPECT_EQ(ResolveFontFile(""), file);
}

TEST(TextWidth, DoubleByteIsTwiceSingleByte) {
    for (int height : {10, 12, 14, 16, 20}) {
        TFont font = Font(height);
        EXPECT_EQ(TextWidth(SJ("あ"), font), height) << height;
        // Two single-byte cells are as wide as one double-byte cell; the remainder adds nothing
        // here, as the listed heights are even.
        EXPECT_EQ(TextWidth("ab", font), TextWidth(SJ("あ"), font) + (height % 2)) << height;
    }
    TFont bold = Font(20);
    bold.Bold = true;
    // Bold widens each character, so two of them add the extra width twice.
    EXPECT_EQ(TextWidth(SJ("あい"), bold), 2 * (20 + BoldExtraWidth(20)));
}

TEST(DrawTextSmooth, BlendsByTheTwoByTwoBlockOfTheDoubleSizeRender) {
    TFont font = Font(16, MakePixel(200, 100, 50));
    const std::string text = SJ("字A");
    TTextMask mask;
    // Scale 2 gives a mask twice as wide and high, so a 2 x 2 block of it lands on one target
    // pixel. In the mask 255 is covered and 0 is empty.
    RenderTextMask(text, font, 2, mask);
    ASSERT_EQ(mask.Width, 2 * TextWidth(text, font));
    ASSERT_EQ(mask.Height, 32);
    TABitmap target(40, 20);
    target.Fill(MakePixel(10, 20, 30, 7));
    DrawTextSmooth(target, 3, 2, text, font);
    int partial = 0;
    for (int oy = 0; oy < 16; ++oy) {
        for (int ox = 0; ox < mask.Width / 2; ++ox) {
            int sum = 4 * 255 - (mask.At(2 * ox, 2 * oy) + mask.At(2 * ox + 1, 2 * oy) +
                                 mask.At(2 * ox, 2 * oy + 1) + mask.At(2 * ox + 1, 2 * oy + 1));
            // w is the weight of the old pixel, from 1 when the block is covered to 256 when it is
            // empty. With two of four cells covered, sum is 510 and w is 128, so red is (128 * 10
            // + 200 * 128) / 256 = 105. Full coverage gives 199, not 200, since w never reaches 0.
            int w = sum / 4 + 1;
            if (w > 1 && w < 256) ++partial;
            auto mix = [w](int t, int f) { return (w * t + f * (256 - w)) / 256; };
            ASSERT_EQ(target.Pixel(3 + ox, 2 + oy),
                      MakePixel(mix(10, 200), mix(20, 100), mix(30, 50), 7))
                << ox << "," << oy;
        }
    }
    EXPECT_GT(partial, 10);  // really anti-aliased
    EXPECT_EQ(target.Pixel(0, 0), MakePixel(10, 20, 30, 7));
}

TEST(DrawTextLayer, WritesColourWithTransparencyOnlyWhereCovered) {
    TFont font = Font(16, MakePixel(0, 255, 0));
    TABitmap target(40, 20);
    const uint32_t untouched = MakePixel(1, 2, 3, 255);
    target.Fill(untouched);
    DrawTextLayer(target, 0, 0, "W", font);
    int opaque = 0, partly = 0;
    for (int i = 0; i < 40 * 20; ++i) {
        uint32_t p = target.Data()[i];
        if (p == untouched) continue;
        // The colour is written unblended even on soft edges; only the transparency byte, masked
        // off here, tells how much is covered.
        EXPECT_EQ(p & 0x00FFFFFF, MakePixel(0, 255, 0));
        (PixelTransparency(p) == 0 ? opaque : partly)++;
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(partly, 0);
}

TEST(DrawTextSharp, OnlyFontColourOpaqueAndClipped) {
    TFont font = Font(20, MakePixel(255, 0, 0));
    TABitmap target(30, 30);
    target.Fill(MakePixel(0, 0, 255, 200));
    DrawTextSharp(target, -10, -5, SJ("田"), font);  // partly off the picture
    int red = CountPixels(target, MakePixel(255, 0, 0));
    EXPECT_GT(red, 10);
    // 30 * 30 = 900, so each pixel is either the full font colour or untouched, with no blended
    // edge.
    EXPECT_EQ(red + CountPixels(target, MakePixel(0, 0, 255, 200)), 900);
}

TEST(DrawTextStyled, OutlineSurroundsTheText) {
    TFont font = Font(20, MakePixel(255, 255, 255));
    TABitmap plain(40, 30), outlined(40, 30);
    DrawTextStyled(0, 5, 5, plain, MakePixel(0, 0, 255), font, "I");
    DrawTextStyled(1, 5, 5, outlined, MakePixel(0, 0, 255), font, "I");
    const uint32_t white = MakePixel(255, 255, 255), blue = MakePixel(0, 0, 255);
    // Equal counts mean that the outline does not eat into the text itself.
    EXPECT_EQ(CountPixels(outlined, white), CountPixels(plain, white));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Blue is expected exactly where a pixel is not text but one of its eight neighbours
            // is.
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near |= plain.Pixel(x + dx, y + dy) == white;
            uint32_t p = outlined.Pixel(x, y);
            if (plain.Pixel(x, y) == white)
                EXPECT_EQ(p, white);
            else
                EXPECT_EQ(p == blue, near) << x << "," << y;
        }
    TABitmap shadow(40, 30);
    DrawTextStyled(2, 5, 5, shadow, blue, font, "I");
    EXPECT_EQ(CountPixels(shadow, white), CountPixels(plain, white));
    EXPECT_GT(CountPixels(shadow, blue), 0);
}

TEST(DrawTextStyled, TheOutlineIsTheMaskPaintedAroundThenInItsPlaceAlsoWhereClipped) {
    TFont font = Font(16, MakePixel(250, 240, 10));
    font.Underline = true;  // covers whole rows to the mask's edges
    const std::string text = SJ("あI");
    const uint32_t shadow = MakePixel(1, 1, 1);
    TTextMask mask;
    RenderTextMask(text, font, 1, mask);
    ASSERT_GT(mask.Width, 0);
    // Inside, and past each edge and corner of a picture smaller than the text.
    const std::pair<int, int> places[] = {{4, 3},   {-1, 2},          {-5, -4}, {12, 9},
                                          {30, -1}, {-mask.Width, 0}, {0, 17},  {31, 18}};
    // At x = -mask.Width the text lies wholly left of the picture, and only the shadows shifted
    // right by one reach column 0; clipping by the text's own box would lose them.
    for (const auto& [x, y] : places) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        TABitmap expected(32, 20), drawn(32, 20);
        for (TABitmap* p : {&expected, &drawn})
            for (int i = 0; i < 32 * 20; ++i) p->Data()[i] = MakePixel(uint8_t(i), 90, 200, 77);
        // All eight shifted shadows go down before the text, or a later shadow would paint over
        // it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) PaintMask(expected, x + dx, y + dy, mask, shadow);
        PaintMask(expected, x, y, mask, font.Color);
        DrawTextStyled(1, x, y, drawn, shadow, font, text);
        EXPECT_TRUE(std::equal(drawn.Data(), drawn.Data() + 32 * 20, expected.Data()));
    }
}

TEST(DrawText, APictureTooSmallForTheTextShowsItsPartOfTheWholeText) {
    // Each way of drawing, into a picture that cuts the text off above, below or at
    // the sides, gives the same pixels as the same place of a picture that holds it
    // all.
    using TDraw = std::function<void(TABitmap&, int, int)>;
    TFont font = Font(40, MakePixel(240, 200, 20));
    font.Underline = true;
    const std::string text = SJ("縁gj") + "Ay";
    const uint32_t shadow = MakePixel(0, 0, 90);
    const std::pair<const char*, TDraw> draws[] = {
        {"smooth", [&](TABitmap& p, int x, int y) { DrawTextSmooth(p, x, y, text, font); }},
        {"layer", [&](TABitmap& p, int x, int y) { DrawTextLayer(p, x, y, text, font); }},
        {"sharp", [&](TABitmap& p, int x, int y) { DrawTextSharp(p, x, y, text, font); }},
        {"plain",
         [&](TABitmap& p, int x, int y) { DrawTextStyled(0, x, y, p, shadow, font, text); }},
        {"outline",
         [&](TABitmap& p, int x, int y) { DrawTextStyled(1, x, y, p, shadow, font, text); }},
        {"shadow",
         [&](TABitmap& p, int x, int y) { DrawTextStyled(2, x, y, p, shadow, font, text); }},
    };
    constexpr int kWhole = 200, kPart = 16;
    // Where the small picture lies in the whole one, the text drawn at (30, 60) there.
    const std::pair<int, int> parts[] = {{40, 50}, {40, 95}, {25, 70}, {120, 80}, {60, 59}};
    // Built from whole-picture coordinates, so blending meets the same background in both
    // pictures.
    auto pattern = [](int x, int y) { return MakePixel(uint8_t(x * 7), uint8_t(y * 5), 3, 9); };
    for (const auto& [name, draw] : draws) {
        TABitmap whole(kWhole, kWhole);
        for (int y = 0; y < kWhole; ++y)
            for (int x = 0; x < kWhole; ++x) whole.Scanline(y)[x] = pattern(x, y);
        draw(whole, 30, 60);
        for (const auto& [px, py] : parts) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(px) + "," +
                         std::to_string(py));
            TABitmap part(kPart, kPart);
            for (int y = 0; y < kPart; ++y)
                for (int x = 0; x < kPart; ++x) part.Scanline(y)[x] = pattern(px + x, py + y);
            // Moves the text by the part's origin: for the part at (40, 50) it is drawn at (-10,
            // 10).
            draw(part, 30 - px, 60 - py);
            int differing = 0;
            for (int y = 0; y < kPart; ++y)
                for (int x = 0; x < kPart; ++x)
                    differing += part.Scanline(y)[x] != whole.Scanline(py + y)[px + x];
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(DrawTextStyled, JitterLeavesTheGamesGeneratorAlone) {
    TFont font = Font(30, MakePixel(255, 255, 255));
    for (int style : {3, 4, 5}) {
        // The jittered styles need random offsets but must not take them from this generator: the
        // seed has to read the same afterwards, or drawing text would change the game's own random
        // sequence.
        SetRandomSeed(1234);
        TABitmap target(80, 60);
        DrawTextStyled(style, 10, 10, target, 0, font, "I");
        EXPECT_EQ(RandomSeed(), 1234u) << style;
        EXPECT_GT(CountPixels(target, MakePixel(255, 255, 255)), 0) << style;
    }
}

TEST(GlyphCache, EachGlyphIsRenderedOncePerSizeAndStyle) {
    // Earlier draws in the same process may have filled the shared cache; the counts below start
    // from empty.
    ClearGlyphCache();
    TFont font = Font(20);
    TABitmap target(200, 40);
    DrawTextSharp(target, 0, 0, SJ("あああ"), font);
    const size_t after_first = GlyphCacheSize();
    EXPECT_EQ(after_first, 1u);
    DrawTextSharp(target, 0, 0, SJ("あ"), font);
    DrawTextStyled(1, 0, 0, target, 0, font, SJ("あ"));
    EXPECT_EQ(GlyphCacheSize(), after_first);
    font.Bold = true;
    DrawTextSharp(target, 0, 0, SJ("あ"), font);
    EXPECT_EQ(GlyphCacheSize(), 2u);
    // Still bold, so this is the bold glyph at double size: a third entry beside the plain and the
    // bold one.
    DrawTextSmooth(target, 0, 0, SJ("あ"), font);  // the double-size grey render
    EXPECT_EQ(GlyphCacheSize(), 3u);
}

TEST(DrawNumber, CopiesStripCellsBlendedByTransparency) {
    // 16 cells of 2 × 1: cell i is grey level 10 × i; cell 3 ("2") half transparent.
    TABitmap strip(32, 1);
    for (int i = 0; i < 16; ++i) {
        uint8_t t = i == 3 ? 128 : 0;
        strip.SetPixel(2 * i, 0, MakePixel(10 * i, 10 * i, 10 * i, t));
        strip.SetPixel(2 * i + 1, 0, MakePixel(10 * i, 10 * i, 10 * i, t));
    }
    TABitmap target(12, 1);
    target.Fill(MakePixel(200, 200, 200));
    // Each character takes one cell's width, so the five start at x 0, 2, 4, 6 and 8. "1" is cell
    // 2, "2" cell 3, ":" cell 15 and "x" cell 13; "?" paints nothing but still takes its place.
    DrawNumber(target, 0, 0, "1?2:x", strip);
    // The weight of the target runs from 1 to 128. For transparency 128 it is 65, so (63 * 30 + 65
    // * 200) / 128 = 116; an opaque cell still lets 1/128 through, and 20 becomes 21.
    auto blend = [](int s, int t, int transparency) {
        int w = transparency / 2 + 1;
        return ((128 - w) * s + w * t) / 128;
    };
    int one = blend(20, 200, 0), two = blend(30, 200, 128), colon = blend(150, 200, 0),
        x = blend(130, 200, 0);
    EXPECT_EQ(target.Pixel(0, 0), MakePixel(one, one, one));
    EXPECT_EQ(target.Pixel(2, 0), MakePixel(200, 200, 200));  // "?" is not in the set
    EXPECT_EQ(target.Pixel(4, 0), MakePixel(two, two, two));
    EXPECT_EQ(target.Pixel(6, 0), MakePixel(colon, colon, colon));
    EXPECT_EQ(target.Pixel(8, 0), MakePixel(x, x, x));
    EXPECT_EQ(target.Pixel(10, 0), MakePixel(200, 200, 200));
}

TEST(DrawFrame, OutlineIncludesBothCornersAndClips) {
    TABitmap canvas(40, 40);
    const uint32_t white = MakePixel(255, 255, 255);
    DrawFrame(canvas, 0, 0, white, 39, 39);
    // Each side is 40 pixels long and shares its corners, so 4 * 39 = 156 are distinct.
    EXPECT_EQ(CountPixels(canvas, white), 4 * 39);
    EXPECT_EQ(canvas.Pixel(39, 39), white);
    EXPECT_EQ(canvas.Pixel(1, 1), 0u);
    TABitmap small(10, 10);
    // Corners this far out must be clipped rather than walked pixel by pixel; ten pixels remain
    // inside.
    DrawFrame(small, -1000000, 5, white, 2000000000, 5);
    EXPECT_EQ(CountPixels(small, white), 6 + 5 - 1);  // the row y 5 up to x 5, the column x 5 down
}

TEST(TileBitmap, RepeatsFromTheOrigin) {
    TABitmap tile(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) tile.SetPixel(x, y, MakePixel(x, y, 9));
    // 7 x 5 is no multiple of 3 x 2, so the last column and row show cut tiles: x 6 takes tile
    // column 0.
    TABitmap target(7, 5);
    TileBitmap(target, tile);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(target.Pixel(x, y), MakePixel(x % 3, y % 2, 9));
}

}  // namespace

namespace {

// Which offset (dx, dy) of a plain draw the picture equals; (-1, -1) for none.
std::pair<int, int> FindOffset(const TABitmap& picture, const TFont& font,
                               const std::string& text) {
    // Tries 64 shifts from the base (10, 10), which the caller must use too, along with the 60 x
    // 40 size that std::equal assumes. The search goes up to 7 while jitter may reach only 4, so a
    // slightly too large shift is reported as a number, not as no match.
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx) {
            TABitmap plain(60, 40);
            DrawTextSharp(plain, 10 + dx, 10 + dy, text, font);
            if (std::equal(plain.Data(), plain.Data() + 60 * 40, picture.Data())) return {dx, dy};
        }
    return {-1, -1};
}

TEST(DrawTextStyled, JitterStaysWithinAThirdOfTheSize) {
    TFont font = Font(20);  // 15 points: offsets 0 … 4
    for (int style : {3, 4, 5}) {
        // The offsets are random, so one draw proves little; 20 rounds give an excess a chance to
        // appear.
        for (int round = 0; round < 20; ++round) {
            TABitmap picture(60, 40);
            DrawTextStyled(style, 10, 10, picture, 0, font, SJ("揺"));
            auto [dx, dy] = FindOffset(picture, font, SJ("揺"));
            ASSERT_GE(dx, 0) << "style " << style << " is not a shifted plain text";
            EXPECT_LT(dx, 5);
            EXPECT_LT(dy, 5);
            // Style 3 may move only sideways and style 4 only up and down; style 5 has just the
            // shared limits.
            if (style == 3) {
                EXPECT_EQ(dy, 0);
            }
            if (style == 4) {
                EXPECT_EQ(dx, 0);
            }
        }
    }
}

}  // namespace
