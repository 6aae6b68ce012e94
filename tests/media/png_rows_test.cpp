// A PNG decoded a band of rows at a time against the whole-picture decoder.
#include "media/png_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "media/picture_decoder.h"
#include "media/picture_writer.h"

namespace {

// The casts let values wrap past 255 (x 36, y 22 gives red 274, stored as 18), and neighbouring
// rows differ, so a misplaced row shows.
TABitmap Gradient(int width, int height) {
    TABitmap p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.SetPixel(x, y,
                       MakePixel(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 13),
                                 static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x * y)));
    return p;
}

TEST(PngRows, BandsGiveTheWholeDecodersPixels) {
    for (bool transparency : {false, true}) {
        std::vector<unsigned char> png;
        ASSERT_TRUE(EncodePng(Gradient(37, 23), png, transparency));
        TABitmap whole;
        std::string error;
        ASSERT_TRUE(DecodePng(png.data(), png.size(), whole, error)) << error;
        for (int band : {1, 5, 23, 100}) {
            TPngRows rows;
            TABitmap out;
            ASSERT_TRUE(rows.Begin(png, out));
            ASSERT_EQ(out.Width(), 37);
            ASSERT_EQ(out.Height(), 23);
            // Starts at 1 because the loop body counts only calls that returned false. The call
            // that finishes the last row must itself return true: 23 rows in bands of 5 take (23 +
            // 4) / 5 = 5 calls, and a band of 100 takes one.
            int calls = 1;
            while (!rows.DecodeRows(band)) ++calls;
            EXPECT_FALSE(rows.Failed());
            EXPECT_EQ(calls, (23 + band - 1) / band) << band;
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x)
                    ASSERT_EQ(out.Pixel(x, y), whole.Pixel(x, y))
                        << transparency << " " << band << " at " << x << "," << y;
        }
    }
}

TEST(PngRows, DataThatBreaksOffFailsOnTheWay) {
    std::vector<unsigned char> png;
    ASSERT_TRUE(EncodePng(Gradient(64, 64), png));
    png.resize(png.size() / 2);
    TPngRows rows;
    TABitmap out;
    ASSERT_TRUE(rows.Begin(png, out));
    // A failure also has to make DecodeRows return true, or this loop would not end; Failed then
    // tells it from success.
    while (!rows.DecodeRows(8)) {
    }
    EXPECT_TRUE(rows.Failed());
}

TEST(PngRows, LeavesOtherFilesAlone) {
    std::vector<unsigned char> bmp, png;
    EncodeBmp(Gradient(4, 4), bmp);
    ASSERT_TRUE(EncodePng(Gradient(300, 2), png));
    TABitmap out(3, 3);
    TPngRows rows;
    EXPECT_FALSE(rows.Begin(bmp, out));
    // Twenty bytes end inside the PNG's header chunk, after the width and before the height.
    EXPECT_FALSE(rows.Begin(std::vector<uint8_t>(png.begin(), png.begin() + 20), out));
    SetPictureSizeLimit(256, 1 << 20);
    EXPECT_FALSE(rows.Begin(png, out));
    SetPictureSizeLimit(kMaxPictureSide, kMaxPicturePixels);
    EXPECT_EQ(out.Width(), 3);
    // Nothing begun: nothing to decode.
    EXPECT_TRUE(rows.DecodeRows(4));
    EXPECT_FALSE(rows.Failed());
}

}  // namespace
