/*
 * Builds small JPEG, PNG and BMP files in memory, decodes them and checks the pixels.
 * DecodePicture is tested for colour conversion and for dropping transparency. DecodePlainBmp24 is
 * held to the pixels of DecodeBmp, and must decline unsuitable files without resizing its output
 * bitmap. The size limit is global state that outlives a test, so the test that lowers it also
 * restores it.
 */
#include "media/picture_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "media/picture_writer.h"
#include "media/plain_bmp.h"
#include "media/resource_error.h"
#include "platform/common/bmp_decoder.h"

namespace {

// A flat CMYK JPEG, as print tools write them (Adobe marker: inverted inks).
std::vector<uint8_t> CmykJpeg(int w, int h, const uint8_t cmyk[4]) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself; both values are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // Reads in_color_space, so that must be set before it. For JCS_CMYK it keeps four components
    // and turns on the Adobe marker. It also resets the quality, which is why jpeg_set_quality
    // follows.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) row[static_cast<size_t>(x) * 4 + c] = cmyk[c];
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    // jpeg_destroy_compress does not release the memory destination's buffer; it came from malloc,
    // so it is copied and then freed here.
    std::free(buffer);
    return out;
}

TEST(PictureDecoder, CmykJpegBecomesRgb) {
    // Stored inverted (Adobe): 255 = no ink. C none, M full, Y half, K none → red-ish.
    const uint8_t cmyk[4] = {255, 0, 128, 255};
    const std::vector<uint8_t> jpeg = CmykJpeg(16, 16, cmyk);
    TABitmap b;
    DecodePicture(jpeg.data(), jpeg.size(), "cmyk.jpg", b);
    ASSERT_EQ(b.Width(), 16);
    // Each channel is ink times K over 255 in the inverted form: blue is 128 * 255 / 255 = 128.
    // The tolerance of 3 covers the rounding of lossy coding, even at quality 100.
    const uint32_t p = b.Pixel(5, 5);
    EXPECT_NEAR(PixelRed(p), 255, 3);
    EXPECT_NEAR(PixelGreen(p), 0, 3);
    EXPECT_NEAR(PixelBlue(p), 128, 3);
    EXPECT_EQ(PixelTransparency(p), 0);
}

// Transparency is the inverse of PNG alpha (255 - 200 = 55). The PNG really holds that alpha, so
// getting transparency 0 back shows that decoding discards it; the 24-bit BMP has none to discard.
TEST(PictureDecoder, DecodedPicturesAreOpaqueWhateverTheFileSays) {
    TABitmap src(5, 3);
    src.Fill(MakePixel(10, 20, 30, 200));  // written as PNG alpha 55
    std::vector<uint8_t> png, bmp;
    ASSERT_TRUE(EncodePng(src, png, true));
    EncodeBmp(src, bmp);
    for (const std::vector<uint8_t>* bytes : {&png, &bmp}) {
        TABitmap b;
        DecodePicture(bytes->data(), bytes->size(), "x", b);
        EXPECT_EQ(b.Pixel(4, 2), MakePixel(10, 20, 30, 0));
    }
}

TEST(PictureDecoder, PlainBmpGivesTheGeneralDecodersPixels) {
    // Widths with every row padding, rows stored bottom-up and top-down.
    for (int width : {1, 2, 3, 4, 5, 7}) {
        TABitmap src(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                src.SetPixel(x, y, MakePixel(static_cast<uint8_t>(40 * x + y), 200 - 9 * y, 77, 9));
        std::vector<uint8_t> bottomUp, topDown;
        EncodeBmp(src, bottomUp);
        topDown = bottomUp;
        // Rows are padded to a multiple of four bytes: width 5 gives (15 + 3) & ~3 = 16, width 4
        // gives exactly 12.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        // Row r of the top-down file is row 2 - r of the bottom-up one, so both files show the
        // same picture.
        for (int r = 0; r < 3; ++r)
            std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(54 + stride * (2 - r)), stride,
                        topDown.begin() + static_cast<ptrdiff_t>(54 + stride * r));
        // A negative height, stored at byte 22, is how BMP marks rows that run from the top down.
        const int32_t negative = -3;
        std::memcpy(topDown.data() + 22, &negative, 4);
        for (const std::vector<uint8_t>* bytes : {&bottomUp, &topDown}) {
            TABitmap fast;
            ASSERT_TRUE(DecodePlainBmp24(bytes->data(), bytes->size(), fast)) << width;
            TDecodedBmp general;
            std::string error;
            ASSERT_TRUE(DecodeBmp(bytes->data(), bytes->size(), kMaxPictureSide, kMaxPicturePixels,
                                  general, error))
                << error;
            ASSERT_EQ(fast.Width(), general.width);
            ASSERT_EQ(fast.Height(), general.height);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    EXPECT_EQ(fast.Pixel(x, y), general.pixels[static_cast<size_t>(y) * width + x])
                        << width << " " << x << "," << y;
        }
    }
}

TEST(PictureDecoder, PlainBmpLeavesOtherFilesToTheGeneralDecoder) {
    TABitmap src(5, 4);
    std::vector<uint8_t> good;
    EncodeBmp(src, good);
    // Each patch changes one header field in a fresh copy of the good file, which has 54 + 4 * 16
    // = 118 bytes. Fields are little-endian, so {0xFF, 0xFF, 0xFF, 0x7F} is 2147483647.
    const auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<ptrdiff_t>(at));
        return out;
    };
    struct TCase {
        const char* What;
        std::vector<uint8_t> Bytes;
    };
    const std::vector<TCase> cases = {
        {"rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
        {"8 bits a pixel", patched(28, {8, 0})},
        {"compressed", patched(30, {1, 0, 0, 0})},
        {"two planes", patched(26, {2, 0})},
        {"pixels inside the header", patched(10, {20, 0, 0, 0})},
        {"pixels past the end", patched(10, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"a header longer than the file", patched(14, {0xFF, 0xFF, 0, 0})},
        {"no width", patched(18, {0, 0, 0, 0})},
        {"too wide", patched(18, {0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const TCase& c : cases) {
        // The 2 x 2 start size differs from the files' 5 x 4, so a decoder that sized its output
        // before refusing would show up.
        TABitmap out(2, 2);
        EXPECT_FALSE(DecodePlainBmp24(c.Bytes.data(), c.Bytes.size(), out)) << c.What;
        EXPECT_EQ(out.Width(), 2) << c.What;
    }
}

TEST(PictureDecoder, SizeLimitRefusesBeforeDecoding) {
    TABitmap src(300, 2);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(src, png));
    // Only the side limit bites: 300 exceeds 256, while 600 pixels is far below 1048576.
    SetPictureSizeLimit(256, 1 << 20);
    TABitmap b;
    std::string error;
    EXPECT_FALSE(DecodePng(png.data(), png.size(), b, error));
    EXPECT_NE(error.find("300 x 2"), std::string::npos) << error;
    // Restored for the tests that follow; the checks above are EXPECT, not ASSERT, so a failure
    // there still reaches this line.
    SetPictureSizeLimit(kMaxPictureSide, kMaxPicturePixels);
    EXPECT_TRUE(DecodePng(png.data(), png.size(), b, error)) << error;
}

}  // namespace
