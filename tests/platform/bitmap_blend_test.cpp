// The drawing operations against the formulas, on chosen pixels and on every
// combination the vector code could get wrong.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/abitmap.h"
#include "platform/abitmap_rows.h"

namespace {

// With every pixel equal, one expected value holds across the row, whether a vector step or the
// leftover loop handled the pixel.
TABitmap Picture(int w, int h, uint32_t p) {
    TABitmap b(w, h);
    b.Fill(p);
    return b;
}

TEST(BitmapBlend, ConstantOpacityOnChosenPixels) {
    struct Case {
        int alpha, s, t, expected;
    } cases[] = {
        {255, 255, 0, 254},  // (255·255 + 1·0) / 256: full opacity over black stays 254
        {0, 255, 100, 100}, {128, 200, 100, 150}, {127, 255, 0, 126},
        {1, 255, 255, 255}, {64, 0, 255, 191},
    };
    // The weights alpha and 256 - alpha add up to 256, so equal colours stay as they are (255 over
    // 255 at alpha 1) and alpha 0 leaves the target alone. Rounding is downwards: 127 × 255 / 256
    // gives 126.
    for (const Case& c : cases) {
        TABitmap dst = Picture(5, 1, MakePixel(c.t, c.t, c.t, 77));
        // The source's fourth byte, 9, differs from the target's 77, so a blend that copied it
        // would show.
        TABitmap src = Picture(5, 1, MakePixel(c.s, c.s, c.s, 9));
        BlendConstant(dst, 0, 0, src, 0, 0, 5, 1, c.alpha);
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(PixelRed(dst.Pixel(x, 0)), c.expected) << "alpha " << c.alpha;
            EXPECT_EQ(PixelTransparency(dst.Pixel(x, 0)), 77) << "target keeps its byte";
        }
    }
}

TEST(BitmapBlend, PerPixelWeightsAndFullyTransparentPixels) {
    // W = (A + 1)(255 − t) / 256; result (W·S + (255 − W)·T) / 256.
    struct Case {
        int alpha, t, s, target, expected;
    } cases[] = {
        {255, 0, 255, 0, 254},     // W = 255
        {255, 128, 200, 40, 119},  // W = 127: (127·200 + 128·40) / 256
        {100, 0, 255, 0, 99},      // W = 101·255/256 = 100: 100·255 / 256
        {255, 255, 0, 123, 123},   // t = 255: untouched
        {0, 0, 255, 200, 199},     // W = 0: (255·200)/256 = 199, the target darkens a little
    };
    // Here the weights add up to 255, so W = 0 still darkens. Full transparency therefore has to
    // be a case of its own: the formula alone would turn the target's 123 into 255 × 123 / 256 =
    // 122.
    for (const Case& c : cases) {
        TABitmap dst = Picture(7, 1, MakePixel(c.target, c.target, c.target));
        TABitmap src = Picture(7, 1, MakePixel(c.s, c.s, c.s, c.t));
        BlendPerPixel(dst, 0, 0, src, 0, 0, 7, 1, c.alpha);
        for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelGreen(dst.Pixel(x, 0)), c.expected);
    }
}

// The vector paths against the scalar formulas, on random pixels and odd widths.
TEST(BitmapBlend, VectorPathsMatchTheFormulas) {
    // A fixed seed gives the same pixels on every run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    auto random_picture = [&](int w, int h) {
        TABitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixel(x, y, rng());
        return b;
    };
    const uint32_t key = MakePixel(0, 255, 0);
    for (int alpha : {0, 1, 127, 128, 200, 254, 255}) {
        // 37 is 9 × 4 + 1 and also 4 × 8 + 5, so rows leave a remainder after steps of four or of
        // eight pixels.
        TABitmap src = random_picture(37, 5), dst = random_picture(37, 5);
        // Random pixels would hardly ever hit the key colour, so it is planted. A step of 3 moves
        // it through every position within a group of four, and the extra fourth-byte bits must
        // not spoil the match.
        for (int x = 0; x < 37; x += 3) src.SetPixel(x, 1, key | 0x5A000000);  // keyed
        // Full transparency at every fourth pixel puts skipped and blended pixels side by side in
        // one vector step.
        for (int x = 0; x < 37; x += 4) src.SetPixel(x, 2, (src.Pixel(x, 2) | 0xFF000000));
        // Each operation writes into its own copy, and dst stays unchanged as the target value for
        // the formulas below.
        TABitmap constant = dst, keyed = dst, weighted = dst, copy = dst;
        BlendConstant(constant, 0, 0, src, 0, 0, 37, 5, alpha);
        BlendConstantKeyed(keyed, 0, 0, src, 0, 0, 37, 5, alpha, key);
        BlendPerPixel(weighted, 0, 0, src, 0, 0, 37, 5, alpha);
        CopyKeyed(copy, 0, 0, src, 0, 0, 37, 5, key);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) {
                const uint32_t s = src.Pixel(x, y), t = dst.Pixel(x, y);
                const bool is_key = (s & 0xFFFFFF) == (key & 0xFFFFFF);
                // Rebuilds the expected pixel channel by channel, with blue in the low byte, then
                // green and red, and the target's own fourth byte on top.
                auto blend = [&](int a) {
                    return uint32_t{BlendChannel(a, PixelBlue(s), PixelBlue(t))} |
                           uint32_t{BlendChannel(a, PixelGreen(s), PixelGreen(t))} << 8 |
                           uint32_t{BlendChannel(a, PixelRed(s), PixelRed(t))} << 16 |
                           (t & 0xFF000000);
                };
                const int w = PixelWeight(alpha, PixelTransparency(s));
                // The test for 255 comes before the weighted formula, which would otherwise darken
                // those pixels slightly.
                const uint32_t per_pixel =
                    PixelTransparency(s) == 255
                        ? t
                        : uint32_t{BlendChannelWeighted(w, PixelBlue(s), PixelBlue(t))} |
                              uint32_t{BlendChannelWeighted(w, PixelGreen(s), PixelGreen(t))} << 8 |
                              uint32_t{BlendChannelWeighted(w, PixelRed(s), PixelRed(t))} << 16 |
                              (t & 0xFF000000);
                // A fatal check ends the test at the first wrong pixel; one fault could otherwise
                // report up to 5180 mismatches.
                ASSERT_EQ(constant.Pixel(x, y), blend(alpha)) << x << "," << y << " a=" << alpha;
                ASSERT_EQ(keyed.Pixel(x, y), is_key ? t : blend(alpha)) << x << "," << y;
                ASSERT_EQ(weighted.Pixel(x, y), per_pixel) << x << "," << y << " a=" << alpha;
                // Unlike the blends, a keyed copy takes the whole source pixel, its fourth byte
                // included.
                ASSERT_EQ(copy.Pixel(x, y), is_key ? t : s) << x << "," << y;
            }
    }
}

TEST(BitmapBlend, ColourKeyComparesColourBytesOnly) {
    TABitmap dst = Picture(2, 1, MakePixel(1, 2, 3));
    TABitmap src(2, 1);
    src.SetPixel(0, 0, MakePixel(0, 255, 0, 200));  // key colour with another 4th byte
    src.SetPixel(1, 0, MakePixel(0, 254, 0));
    CopyKeyed(dst, 0, 0, src, 0, 0, 2, 1, MakePixel(0, 255, 0));
    EXPECT_EQ(dst.Pixel(0, 0), MakePixel(1, 2, 3));
    EXPECT_EQ(dst.Pixel(1, 0), MakePixel(0, 254, 0));
}

TEST(BitmapBlend, OperationsClipToBothPictures) {
    TABitmap dst = Picture(4, 4, 0);
    TABitmap src(4, 4);
    // Red and green encode the position and blue is 1, so each source pixel is unique and none
    // equals the target's 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.SetPixel(x, y, MakePixel(x * 10, y * 10, 1));
    // Clipping on the left must also move the source start: target (x, y) receives source (x + 1,
    // y - 2). Target (3, 2) would need source column 4, which does not exist, so it keeps its 0.
    CopyPixels(dst, -1, 2, src, 0, 0, 4, 4);  // left column and lower rows fall outside
    EXPECT_EQ(dst.Pixel(0, 2), src.Pixel(1, 0));
    EXPECT_EQ(dst.Pixel(2, 3), src.Pixel(3, 1));
    EXPECT_EQ(dst.Pixel(3, 2), 0u);
    EXPECT_EQ(dst.Pixel(0, 1), 0u);
    TABitmap small = Picture(2, 2, 5);
    // Only the source's corner pixel exists in that rectangle, so one pixel is written and the
    // others keep 5.
    CopyPixels(small, 0, 0, src, 3, 3, 10, 10);  // source rectangle beyond the source
    EXPECT_EQ(small.Pixel(0, 0), src.Pixel(3, 3));
    EXPECT_EQ(small.Pixel(1, 1), 5u);
}

TEST(BitmapBlend, RuleTransitionRevealsDarkPartsFirstWithASoftEdge) {
    // Rule greys 0, 100, 200; threshold T = cross × 272 / 256.
    TABitmap picture = Picture(3, 1, MakePixel(0, 0, 0, 3));
    TABitmap target = Picture(3, 1, MakePixel(160, 160, 160, 9));
    TABitmap rule(3, 1);
    rule.SetPixel(0, 0, MakePixel(0, 0, 0));
    rule.SetPixel(1, 0, MakePixel(100, 100, 100));
    rule.SetPixel(2, 0, MakePixel(200, 200, 200));
    // Below the threshold by more than 16 greys, the whole target pixel is taken, with its fourth
    // byte 9, while the soft edge keeps the picture's 3. The 272 is 256 + 16, which gives the
    // threshold room for that edge.
    RuleTransitionStep(picture, target, rule, 100);  // T = 106
    EXPECT_EQ(picture.Pixel(0, 0), target.Pixel(0, 0)) << "T − r > 16 takes the target pixel";
    // T − r = 6: (6·160 + 10·0) / 16 = 60, the picture's 4th byte kept.
    EXPECT_EQ(picture.Pixel(1, 0), MakePixel(60, 60, 60, 3));
    EXPECT_EQ(picture.Pixel(2, 0), MakePixel(0, 0, 0, 3)) << "T < r leaves the pixel";
}

TEST(BitmapBlend, TransitionsWithPicturesOfOtherSizesStayInside) {
    TABitmap picture = Picture(8, 8, MakePixel(0, 0, 0));
    TABitmap small_target = Picture(3, 2, MakePixel(255, 255, 255));
    TABitmap small_rule = Picture(2, 5, MakePixel(0, 0, 0));
    // Only the 2 × 2 overlap of picture, target and rule may change. With cross 255 the threshold
    // is 270, far above the black rule, so the overlap takes the target outright.
    RuleTransitionStep(picture, small_target, small_rule, 255);
    EXPECT_EQ(picture.Pixel(1, 1), MakePixel(255, 255, 255));
    EXPECT_EQ(picture.Pixel(2, 0), MakePixel(0, 0, 0)) << "outside the rule";
    // The rule step left (2, 1) black, as it lies outside the rule, so fading half way to white
    // gives 128 × 255 / 256 = 127.
    CrossFadeStep(picture, small_target, 128);
    EXPECT_EQ(PixelRed(picture.Pixel(2, 1)), 127);
    EXPECT_EQ(picture.Pixel(5, 5), MakePixel(0, 0, 0));
}

// By this formula t = 255 gives w = 128 and leaves the target as it is, while t = 0 gives w = 1,
// so even an opaque source keeps 1/128 of the target.
TEST(BitmapBlend, DrawPictureUsesTheHalfWeight) {
    // w = t / 2 + 1; ((128 − w)·S + w·T) / 128
    TABitmap dst = Picture(1, 1, MakePixel(100, 100, 100, 4));
    TABitmap src = Picture(1, 1, MakePixel(200, 200, 200, 100));
    DrawPicture(dst, 0, 0, src);
    EXPECT_EQ(dst.Pixel(0, 0), MakePixel(160, 160, 160, 4));  // w = 51: (77·200 + 51·100) / 128
}

}  // namespace

namespace {

// Both row versions (the plain one and the one picked on processors with AVX2) give
// the same pixels, whichever this machine uses for drawing.
TEST(BitmapRows, PlainAndAvx2VersionsAgree) {
    // Running AVX2 instructions on a processor without them would end the program, so this check
    // must come before the calls.
    if (!bitmap_rows::CpuHasAvx2()) GTEST_SKIP() << "no AVX2 here";
    std::mt19937 rng(11);
    const uint32_t key = MakePixel(0, 255, 0);
    for (int alpha : {0, 1, 100, 255}) {
        // The lengths surround the eight pixels of an AVX2 register: shorter, one short, exact,
        // one over, and four registers plus one.
        for (int n : {1, 7, 8, 9, 33}) {
            std::vector<uint32_t> s(n), d(n);
            for (int i = 0; i < n; ++i) {
                s[i] = rng();
                d[i] = rng();
                // The key gets a random fourth byte, which the comparison must ignore. At
                // multiples of 15 the next line also sets that byte to 255, so both special cases
                // meet in one pixel.
                if (i % 5 == 0) s[i] = key | (rng() & 0xFF000000);
                if (i % 3 == 0) s[i] |= 0xFF000000;
            }
            auto a = d, b = d;
            bitmap_rows::PerPixelSse2(a.data(), s.data(), n, alpha);
            bitmap_rows::PerPixelAvx2(b.data(), s.data(), n, alpha);
            EXPECT_EQ(a, b) << "per pixel, alpha " << alpha << ", " << n;
            // The row functions write in place, so both buffers go back to the same start before
            // the next pair.
            a = b = d;
            bitmap_rows::ConstantSse2(a.data(), s.data(), n, alpha, true, key);
            bitmap_rows::ConstantAvx2(b.data(), s.data(), n, alpha, true, key);
            EXPECT_EQ(a, b) << "constant, alpha " << alpha << ", " << n;
            a = b = d;
            bitmap_rows::KeyedSse2(a.data(), s.data(), n, key);
            bitmap_rows::KeyedAvx2(b.data(), s.data(), n, key);
            EXPECT_EQ(a, b) << "keyed " << n;
        }
    }
}

}  // namespace
